/*
 * Keeps typed values in a map and moves them to and from a JSON file with the sections "int",
 * "float" and "string". Opening parses the text once to see whether it is an object at all, then
 * loads it entry by entry and saves again if anything was dropped. Loading, declaring and setting
 * share one rule check, so a value is judged the same way on each route. Saving has two steps that
 * must run in order, the temporary file and then the rename, and the store counts as unsaved until
 * the second has fully succeeded.
 */
#include "engine/core/Prefs.h"
#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "engine/core/JsonRead.h"

namespace nl {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Nine significant digits are enough to tell any two floats apart, and short values stay short:
// 0.5 prints as "0.5". A larger bound is rounded, so 2147483647 prints as "2.14748365e+09".
std::string NumberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// An infinite bound means no limit on that side and is left out: an Int key with min 0 and max 10
// reads "an integer from 0 to 10", with only min 0 "an integer of at least 0".
std::string Expected(const PrefsKey& k) {
  std::string what = k.type == PrefsKey::Type::Int     ? "an integer"
                     : k.type == PrefsKey::Type::Float ? "a number"
                                                       : "a string";
  if (k.type != PrefsKey::Type::String && (std::isfinite(k.min) || std::isfinite(k.max))) {
    if (std::isfinite(k.min) && std::isfinite(k.max)) what += " from " + NumberText(k.min) + " to " + NumberText(k.max);
    else if (std::isfinite(k.min)) what += " of at least " + NumberText(k.min);
    else what += " of at most " + NumberText(k.max);
  }
  return what;
}

std::string ValueText(const std::variant<int, float, std::string>& v) {
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return NumberText(*f);
  // Dumping as JSON quotes the string and escapes control characters, so a value with a line break
  // still fits a one-line message.
  return json(std::get<std::string>(v)).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

void Prefs::Report(std::string message) {
  std::cerr << "nightlatch: " << message << "\n";
  problems_.push_back(std::move(message));
}

void Prefs::Declare(std::vector<PrefsKey> keys) {
  // std::move(k) is only a cast, and k.key is read for the lookup before the assignment moves the
  // contents out. A later declaration of the same key replaces the earlier one.
  for (auto& k : keys) declared_[k.key] = std::move(k);
  if (CheckDeclared() && !file_.empty()) Save();
}

std::string Prefs::Refusal(std::string_view key, const Value& value) const {
  // Tested before the lookup so that it also covers undeclared keys, which otherwise accept any
  // value.
  if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) return "a finite number";
  auto it = declared_.find(key);
  if (it == declared_.end()) return "";
  const PrefsKey& k = it->second;
  const bool typeOk = (k.type == PrefsKey::Type::Int && std::holds_alternative<int>(value)) ||
                      (k.type == PrefsKey::Type::Float && std::holds_alternative<float>(value)) ||
                      (k.type == PrefsKey::Type::String && std::holds_alternative<std::string>(value));
  // Types must match exactly, with no conversion: an int 3 is refused for a key declared Float.
  if (!typeOk) return Expected(k);
  double d = std::holds_alternative<int>(value)     ? std::get<int>(value)
             : std::holds_alternative<float>(value) ? static_cast<double>(std::get<float>(value))
                                                    : 0.0;
  // Bounds are compared as doubles, where each int is exact. A float keeps its own rounding: 0.1f
  // widens to about 0.1000000015 and lies above a max of 0.1.
  if (k.type != PrefsKey::Type::String && !(d >= k.min && d <= k.max)) return Expected(k);
  return "";
}

void Prefs::Set(std::string_view key, Value value) {
  if (std::string why = Refusal(key, value); !why.empty()) {
    // Storing it would lose it (JSON has no infinity) or poison the next launch: keep what was there.
    std::cerr << "nightlatch: preferences: refused to store " << ValueText(value) << " under \"" << key
              << "\": expected " << why << "\n";
    return;
  }
  values_.insert_or_assign(std::string(key), std::move(value));
  dirty_ = true;
}

bool Prefs::CheckDeclared() {
  bool dropped = false;
  for (auto it = values_.begin(); it != values_.end();) {
    std::string why = Refusal(it->first, it->second);
    if (why.empty()) {
      ++it;
      continue;
    }
    // These names must match the sections LoadText() reads, so that the reported path points at
    // the entry in the file.
    const char* section = std::holds_alternative<int>(it->second)     ? "int"
                          : std::holds_alternative<float>(it->second) ? "float"
                                                                      : "string";
    Report("preferences file " + file_ + ": /" + section + "/" + it->first + ": expected " + why + ", got " +
           ValueText(it->second) + "; using the default");
    // Erase only after the message is built, since the message reads the entry. erase() returns
    // the next iterator, so the loop must not advance as well.
    it = values_.erase(it);
    dropped = true;
    dirty_ = true;
  }
  return dropped;
}

bool Prefs::LoadText(const std::string& text) {
  values_.clear();
  problems_.clear();
  dirty_ = false;
  json doc;
  if (auto err = ParseJson(text, "preferences file " + file_, doc)) {
    Report(*err);
    return false;
  }
  if (!doc.is_object()) {
    Report("preferences file " + file_ + ": /: expected an object of \"int\", \"float\" and \"string\", got " +
           DescribeJson(doc));
    return false;
  }
  bool clean = true;
  // Marks the store dirty because memory now holds less than the text it came from, and clears
  // `clean` so that Open() writes the difference back.
  auto bad = [&](const std::string& path, const std::string& expected, const json& got) {
    Report("preferences file " + file_ + ": " + path + ": expected " + expected + ", got " + DescribeJson(got) +
           "; dropped it");
    clean = false;
    dirty_ = true;
  };
  // The JSON object iterates in sorted key order, so a key present in several sections keeps the
  // last one's value: under both "float" and "int" it ends as the int.
  for (auto& [section, entries] : doc.items()) {
    const std::string at = "/" + section;
    if (section != "int" && section != "float" && section != "string") {
      bad(at, "one of \"int\", \"float\", \"string\"", entries);
      continue;
    }
    if (!entries.is_object()) {
      bad(at, "an object of values by key", entries);
      continue;
    }
    for (auto& [k, v] : entries.items()) {
      const std::string path = at + "/" + k;
      if (section == "int") {
        // The type test comes first, so 3.0 is dropped rather than turned into 3.
        auto n = v.is_number_integer() ? FitInt(v) : std::nullopt;
        if (!n) bad(path, "an integer within int range", v);
        else values_[k] = *n;
      } else if (section == "float") {
        auto f = FiniteFloat(v);
        if (!f) bad(path, "a finite number within float range", v);
        else values_[k] = *f;
      } else {
        if (!v.is_string()) bad(path, "a string", v);
        else values_[k] = v.get<std::string>();
      }
    }
  }
  if (CheckDeclared()) clean = false;
  return clean;
}

bool Prefs::Open(const std::string& file) {
  file_ = file;
  values_.clear();
  problems_.clear();
  dirty_ = false;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return true;
  json probe;
  const std::string text = ReadFileBytes(file_).value_or("");  // unreadable reads as damaged: kept aside
  // A file that is not a JSON object at all holds nothing to save: keep it aside for whoever wants it.
  bool whole = !ParseJson(text, file_, probe) && probe.is_object();
  if (!whole) {
    // LoadText() resets the problem list before it reports, so the message remains in Problems()
    // after the values are cleared.
    LoadText(text);  // for the message
    values_.clear();
    dirty_ = false;
    std::string aside = file_ + ".corrupt-" + Timestamp();
    fs::rename(file_, aside, ec);
    std::cerr << "nightlatch: preferences file " << file_ << " is damaged; kept it as " << aside
              << " and started with default settings\n";
    return false;
  }
  bool clean = LoadText(text);
  if (!clean) Save();  // what was dropped is gone from the disk too, and every other key stays
  // Stays false even when the save succeeded: the caller learns that entries were lost, not
  // whether the disk is up to date.
  return clean;
}

// A key held as another type also reads as 0, without conversion; HasKey() tells a stored 0 from
// an absent key.
int Prefs::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return 0;
}

float Prefs::GetFloat(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return 0.0f;
}

std::string Prefs::GetString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return "";
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return "";
}

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

bool Prefs::WriteTemporary() const {
  if (file_.empty()) return true;
  json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
  for (auto& [k, v] : values_) {
    if (auto* i = std::get_if<int>(&v)) doc["int"][k] = *i;
    else if (auto* f = std::get_if<float>(&v)) doc["float"][k] = *f;
    else doc["string"][k] = std::get<std::string>(v);
  }
  std::error_code ec;
  fs::path dir = fs::path(file_).parent_path();
  // An error here is not reported on its own: if the folder is still absent, the open below fails
  // and says so.
  if (!dir.empty()) fs::create_directories(dir, ec);
  // Beside the target, so the rename stays within one folder. CommitTemporary() builds the same
  // name; change both together.
  std::string tmp = file_ + ".tmp";
  // Keys and strings written by the game may hold bad UTF-8: replace it rather than throw.
  std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::cerr << "nightlatch: cannot write preferences to " << tmp << ": " << std::strerror(errno) << "\n";
    return false;
  }
  const char* p = text.data();
  size_t left = text.size();
  const char* failed = nullptr;
  int error = 0;
  // write() may take only part of the data: if 60 of 100 bytes go out, p moves on by 60 and 40
  // remain for the next turn.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = "write";
      // A write of 0 bytes sets no errno, so a full disk is reported in its place.
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on disk before the rename, or a power cut could leave the final name on an
  // incomplete file.
  if (!failed && ::fsync(fd) != 0) {
    failed = "fsync";
    error = errno;
  }
  // Closes after a failure too, so the descriptor is not leaked, but keeps the first error as the
  // one reported.
  if (::close(fd) != 0 && !failed) {
    failed = "close";
    error = errno;
  }
  if (failed) {
    std::cerr << "nightlatch: writing preferences to " << tmp << " failed (" << failed << "): " << std::strerror(error)
              << "\n";
    return false;
  }
  return true;
}

bool Prefs::CommitTemporary() {
  if (file_.empty()) return true;
  const std::string tmp = file_ + ".tmp";
  if (::rename(tmp.c_str(), file_.c_str()) != 0) {
    std::cerr << "nightlatch: cannot replace " << file_ << ": " << std::strerror(errno) << "\n";
    return false;
  }
  // The rename lives in the folder: until the folder is flushed a power cut may undo it.
  fs::path dir = fs::path(file_).parent_path();
  // A bare file name has an empty parent path, which open() would reject.
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) {
    std::cerr << "nightlatch: cannot flush the folder " << dir.string() << " of " << file_ << ": "
              << std::strerror(errno) << "\n";
    if (dfd >= 0) ::close(dfd);
    return false;
  }
  ::close(dfd);
  // Cleared only after the folder flush: if that fails, the new file is already in place but the
  // store still counts as unsaved.
  dirty_ = false;
  return true;
}

bool Prefs::Save() { return WriteTemporary() && CommitTemporary(); }

}  // namespace nl
