#include "engine/level/LevelJson.h"

#include <algorithm>
#include <future>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/JsonRead.h"

namespace nl {

namespace {

// Where the elements of the array under a document's top-level key "objects" lie in its text. False for
// any shape it does not expect (not an object, no such array, "objects" twice, an escaped key): such a
// text is parsed whole.
struct ObjectsSplit {
  size_t arrayBegin = 0, arrayEnd = 0;               // the array's brackets, end one past
  std::vector<std::pair<size_t, size_t>> elements;  // [begin, end) of each element
};

bool SplitObjects(std::string_view t, ObjectsSplit& out) {
  size_t i = 0;
  const size_t n = t.size();
  auto space = [&] {
    while (i < n && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
  };
  auto string = [&] {  // at the opening quote
    for (++i; i < n;) {
      const char c = t[i++];
      if (c == '\\') ++i;
      else if (c == '"') return i <= n;
    }
    return false;
  };
  // Skips a value without checking it (the parser checks each piece): a string, a container by its
  // brackets, or a scalar up to the next separator.
  auto value = [&] {
    space();
    if (i >= n) return false;
    if (t[i] == '"') return string();
    if (t[i] == '{' || t[i] == '[') {
      for (int depth = 0; i < n;) {
        const char c = t[i];
        if (c == '"') {
          if (!string()) return false;
          continue;
        }
        ++i;
        if (c == '{' || c == '[') ++depth;
        else if ((c == '}' || c == ']') && --depth == 0) return true;
      }
      return false;
    }
    while (i < n && t[i] != ',' && t[i] != '}' && t[i] != ']') ++i;
    return true;
  };
  space();
  if (i >= n || t[i] != '{') return false;
  ++i;
  bool found = false;
  for (;;) {
    space();
    if (i < n && t[i] == '}') break;
    if (i >= n || t[i] != '"') return false;
    const size_t k = i;
    if (!string()) return false;
    const std::string_view key = t.substr(k + 1, i - k - 2);
    if (key.find('\\') != std::string_view::npos) return false;
    space();
    if (i >= n || t[i] != ':') return false;
    ++i;
    space();
    if (key == "objects" && i < n && t[i] == '[') {
      if (found) return false;
      found = true;
      out.arrayBegin = i++;
      space();
      if (i < n && t[i] == ']') {
        ++i;
      } else {
        for (;;) {
          space();
          const size_t e = i;
          if (!value()) return false;
          out.elements.emplace_back(e, i);
          space();
          if (i < n && t[i] == ',') {
            ++i;
            continue;
          }
          if (i < n && t[i] == ']') {
            ++i;
            break;
          }
          return false;
        }
      }
      out.arrayEnd = i;
    } else if (!value()) {
      return false;
    }
    space();
    if (i < n && t[i] == ',') {
      ++i;
      continue;
    }
    if (i < n && t[i] == '}') break;
    return false;
  }
  return found;
}

}  // namespace

// ParseJson for big documents: the objects of a level file parse on their own, so a big file's
// "objects" array is parsed in pieces at once (the house's biggest files take a quarter of the load to
// parse) and put back together into the same document. Any mistake anywhere is reported by parsing
// the whole text again, so messages (with their lines) are exactly those of a whole parse.
std::optional<std::string> ParseLevelJson(const std::string& text, const std::string& file, Json& out) {
  constexpr size_t kPiece = 64 * 1024;  // bytes of text per piece
  ObjectsSplit split;
  if (!kLevelThreads || text.size() < 2 * kPiece || detail::LineBeyondDepth(text, kMaxJsonDepth) != 0 ||
      !SplitObjects(text, split) || split.elements.size() < 2)
    return ParseJson(text, file, out);
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  const size_t pieces = std::min({text.size() / kPiece, workers, split.elements.size()});
  // Pieces of about equal text, each a run of whole elements written as an array of its own.
  std::vector<std::string> texts;
  const size_t target = (split.arrayEnd - split.arrayBegin) / pieces + 1;
  for (size_t e = 0; e < split.elements.size();) {
    const size_t first = e, begin = split.elements[e].first;
    while (e < split.elements.size() && (e == first || split.elements[e].second - begin <= target)) ++e;
    texts.push_back("[" + text.substr(begin, split.elements[e - 1].second - begin) + "]");
  }
  auto parse = [&file](const std::string& piece) {
    Json j;
    if (ParseJson(piece, file, j)) return Json(Json::value_t::discarded);
    return j;
  };
  std::vector<std::future<Json>> rest;
  for (size_t k = 1; k < texts.size(); ++k) rest.push_back(std::async(std::launch::async, parse, std::cref(texts[k])));
  Json skeleton;
  const bool skeletonOk =
      !ParseJson(text.substr(0, split.arrayBegin) + "[]" + text.substr(split.arrayEnd), file, skeleton);
  std::vector<Json> parts;
  parts.push_back(parse(texts[0]));
  for (auto& f : rest) parts.push_back(f.get());
  bool ok = skeletonOk && skeleton.is_object();
  for (const Json& part : parts) ok = ok && part.is_array();
  if (!ok) return ParseJson(text, file, out);
  Json& objects = skeleton["objects"];
  for (Json& part : parts)
    for (Json& e : part) objects.push_back(std::move(e));
  out = std::move(skeleton);
  return std::nullopt;
}


}  // namespace nl
