/*
 * Parses the catalogue's JSON into flat tables and answers lookups from them. Parse gives the
 * document to a Reader, which fills the tables in a fixed order, because texts are checked against
 * the languages, and labels against the text keys. The first bad value throws a ParseFailure,
 * which Parse turns into a message, so a caller gets either a complete catalogue or an error text.
 * BuiltIn does this once for the embedded bytes and throws if they do not parse.
 */
#include "game/text/TextCatalogue.h"

#include "engine/core/JsonRead.h"

#include "engine/core/JsonPointer.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace nl::game {

namespace detail {
// The size travels separately, so the bytes need no terminating zero.
extern const unsigned char kBuiltInCatalogue[];
extern const std::size_t kBuiltInCatalogueSize;
}  // namespace detail

namespace {

// Keeps the file's member order: the key order is the order texts are listed and copied in.
using Doc = nlohmann::ordered_json;

// Carries a finished message from deep inside the Reader to Parse. It does not derive from
// std::exception, so only its own handler there catches it.
struct ParseFailure {
  std::string message;
};

// A null pointer stands for a missing member.
std::string Got(const Doc* j) { return j ? DescribeJson(*j) : "nothing"; }

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

// Fills the catalogue it refers to, so it must not outlive it. After a failure that catalogue is
// half filled and must be dropped, as Parse does.
struct TextCatalogue::Reader {
  std::string file;
  TextCatalogue& out;

  // Builds messages such as "catalogue.json: /labels/3/key: expected a non-empty string, got
  // nothing". It never returns, which is why callers use the checked pointer right after it
  // without an else.
  [[noreturn]] void Fail(const std::string& path, const std::string& expected, const Doc* got) const {
    throw ParseFailure{file + ": " + (path.empty() ? "/" : path) + ": expected " + expected + ", got " + Got(got)};
  }

  // The pointer leads into the parent document and holds only while that is alive and unchanged.
  static const Doc* Member(const Doc& parent, const char* name) {
    auto it = parent.find(name);
    return it == parent.end() ? nullptr : &*it;
  }

  std::string String(const Doc& parent, const std::string& parentPath, const char* name, bool allowEmpty) const {
    const Doc* j = Member(parent, name);
    const std::string path = parentPath + "/" + name;
    // The type test has to come first, since get_ref throws on a value that is not a string.
    if (!j || !j->is_string() || (!allowEmpty && j->get_ref<const std::string&>().empty()))
      Fail(path, allowEmpty ? "a string" : "a non-empty string", j);
    return j->get<std::string>();
  }

  // Serves members of the root only, as the reported path is just "/" and the name. The type test
  // is passed as a member function, so lists and objects share this code.
  const Doc& Require(const Doc& parent, const char* name, bool (Doc::*is)() const noexcept, const char* what) const {
    const Doc* j = Member(parent, name);
    if (!j || !(j->*is)()) Fail(std::string("/") + name, what, j);
    return *j;
  }

  void Run(const Doc& root) {
    if (!root.is_object()) Fail("", "an object with \"languages\", \"texts\" and \"labels\"", &root);
    ReadLanguages(Require(root, "languages", &Doc::is_array, "a list of languages"));
    ReadTexts(Require(root, "texts", &Doc::is_object, "an object of texts by key"));
    // Needs the English defaults that ReadTexts has just put into initial_, because it overwrites
    // single entries of them.
    ReadInitial(root);
    ReadLabels(Require(root, "labels", &Doc::is_array, "a list of labels"));
    ReadDeviceLanguages(root);
  }

  void ReadLanguages(const Doc& list) {
    bool haveEnglish = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/languages/" + std::to_string(i);
      const Doc& l = list[i];
      if (!l.is_object()) Fail(path, "an object with \"code\", \"name\", \"button\" and \"label\"", &l);
      CatalogueLanguage lang{String(l, path, "code", false), String(l, path, "name", false),
                             String(l, path, "button", false), String(l, path, "label", false)};
      // Codes have to be unique because lookups stop at the first match; a second entry could
      // never be reached.
      for (auto& other : out.languages_)
        if (other.code == lang.code) Fail(path + "/code", "a code no other language uses", Member(l, "code"));
      if (lang.code == "en") {
        haveEnglish = true;
        // Taken before the push_back below, so the current size is the index this language is
        // about to get.
        out.english_ = out.languages_.size();
      }
      out.languages_.push_back(std::move(lang));
    }
    if (!haveEnglish) Fail("/languages", "a list that includes English (\"en\")", &list);
  }

  // Stores the values in one flat list, one row per key and one column per language. With 3
  // languages, the key at index 2 fills entries 6 to 8. The language list must therefore be
  // complete before this runs and stay unchanged afterwards.
  void ReadTexts(const Doc& texts) {
    if (texts.empty()) Fail("/texts", "at least one text", &texts);
    const std::size_t n = out.languages_.size();
    for (auto it = texts.begin(); it != texts.end(); ++it) {
      const std::string path = "/texts/" + EscapeJsonPointer(it.key());
      const Doc& entry = it.value();
      if (!entry.is_object()) Fail(path, "an object with one text per language code", &entry);
      // Turns a mistyped language code into an error; a missing language is found by the loop
      // below.
      for (auto m = entry.begin(); m != entry.end(); ++m)
        if (!FindCode(m.key())) Fail(path + "/" + EscapeJsonPointer(m.key()), "only language codes as members", &m.value());
      // The index is the size before the key is added, so this line must stay ahead of the
      // push_back.
      out.keyIndex_.emplace(it.key(), out.keys_.size());
      out.keys_.push_back(it.key());
      // Follows the order of languages_ and not that of the entry's members, so every row has the
      // same columns.
      for (std::size_t l = 0; l < n; ++l) {
        const Doc* v = Member(entry, out.languages_[l].code.c_str());
        if (!v || !v->is_string() || v->get_ref<const std::string&>().empty() ||
            HasLineBreak(v->get_ref<const std::string&>()))
          Fail(path + "/" + EscapeJsonPointer(out.languages_[l].code), "a non-empty string on one line", v);
        out.values_.push_back(v->get<std::string>());
      }
    }
    // Every key starts with its English value; ReadInitial may then replace some.
    for (std::size_t k = 0; k < out.keys_.size(); ++k) out.initial_.push_back(out.Value(k, out.english_));
  }

  // Some active values differ from English until the first language is applied.
  void ReadInitial(const Doc& root) {
    const Doc* initial = Member(root, "activeBeforeFirstLanguage");
    // The member is optional: without it the English values stand.
    if (!initial) return;
    if (!initial->is_object()) Fail("/activeBeforeFirstLanguage", "an object of texts by key", initial);
    for (auto it = initial->begin(); it != initial->end(); ++it) {
      const std::string path = "/activeBeforeFirstLanguage/" + EscapeJsonPointer(it.key());
      auto k = out.KeyIndex(it.key());
      if (!k) Fail(path, "a key listed under \"texts\"", &it.value());
      // Unlike the values under "texts", an empty string is accepted here.
      if (!it->is_string() || HasLineBreak(it->get_ref<const std::string&>()))
        Fail(path, "a string on one line", &it.value());
      out.initial_[*k] = it->get<std::string>();
    }
  }

  void ReadLabels(const Doc& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/labels/" + std::to_string(i);
      const Doc& l = list[i];
      if (!l.is_object()) Fail(path, "an object with \"object\" and \"key\"", &l);
      CatalogueLabel label;
      label.object = String(l, path, "object", false);
      const std::string key = String(l, path, "key", false);
      auto k = out.KeyIndex(key);
      if (!k) Fail(path + "/key", "a key listed under \"texts\"", Member(l, "key"));
      // The index also fits the list of active texts, which has one entry per key in the same
      // order.
      label.key = *k;
      // When left out, the label keeps the default of CatalogueLabel.
      if (const Doc* opt = Member(l, "optional")) {
        if (!opt->is_boolean()) Fail(path + "/optional", "a bool", opt);
        label.optional = opt->get<bool>();
      }
      out.labels_.push_back(std::move(label));
    }
  }

  void ReadDeviceLanguages(const Doc& root) {
    const Doc& table = Require(root, "deviceLanguages", &Doc::is_object, "an object of language codes by device language");
    for (auto it = table.begin(); it != table.end(); ++it) {
      // The type test guards the get, and checking the code here means a device lookup can only
      // return a code the catalogue has.
      if (!it->is_string() || !FindCode(it->get<std::string>()))
        Fail("/deviceLanguages/" + EscapeJsonPointer(it.key()), "one of the languages' codes", &it.value());
      out.deviceLanguages_.emplace_back(it.key(), it->get<std::string>());
    }
    // Required, since CodeForDeviceLanguage answers each unlisted name with it.
    const Doc* fallback = Member(root, "deviceLanguageFallback");
    if (!fallback || !fallback->is_string() || !FindCode(fallback->get<std::string>()))
      Fail("/deviceLanguageFallback", "one of the languages' codes", fallback);
    out.deviceFallback_ = fallback->get<std::string>();
  }

  // Compares exactly, and "" is never found because codes are non-empty; LanguageIndex, by
  // contrast, takes "" as English.
  bool FindCode(const std::string& code) const {
    for (auto& l : out.languages_)
      if (l.code == code) return true;
    return false;
  }
};

std::variant<TextCatalogue, std::string> TextCatalogue::Parse(std::string_view json, std::string_view file) {
  TextCatalogue catalogue;
  Reader reader{std::string(file), catalogue};
  Doc root;
  if (auto err = ParseJson(json, std::string(file), root)) return *err;
  try {
    reader.Run(root);
  } catch (const ParseFailure& f) {
    return f.message;
  } catch (const std::exception& e) {
    // Catches what the checks did not foresee, such as an exception from the JSON library, so that
    // it too becomes a message naming the file.
    return std::string(file) + ": cannot read: " + e.what();
  }
  return catalogue;
}

const TextCatalogue& TextCatalogue::BuiltIn() {
  // Built on the first call and kept until the program ends, so references into it stay valid. If
  // the parse throws, the object counts as not built and the next call tries again.
  static const TextCatalogue catalogue = [] {
    std::string_view data(reinterpret_cast<const char*>(detail::kBuiltInCatalogue), detail::kBuiltInCatalogueSize);
    auto parsed = Parse(data, "catalogue.json");
    if (auto* error = std::get_if<std::string>(&parsed)) throw std::runtime_error(*error);
    return std::get<TextCatalogue>(std::move(parsed));
  }();
  return catalogue;
}

std::optional<std::size_t> TextCatalogue::KeyIndex(std::string_view key) const {
  auto it = keyIndex_.find(std::string(key));
  if (it == keyIndex_.end()) return std::nullopt;
  return it->second;
}

// The result is a column number for Value, and codes must match exactly.
std::optional<std::size_t> TextCatalogue::LanguageIndex(std::string_view code) const {
  if (code.empty()) return english_;
  for (std::size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i].code == code) return i;
  return std::nullopt;
}

// Returns a reference into the catalogue, and an unlisted name gives the fallback code rather than
// an error.
const std::string& TextCatalogue::CodeForDeviceLanguage(std::string_view deviceLanguage) const {
  for (auto& [name, code] : deviceLanguages_)
    if (name == deviceLanguage) return code;
  return deviceFallback_;
}

}  // namespace nl::game
