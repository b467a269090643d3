// Every player-visible text of the game in each language, as read from assets/text/catalogue.json:
// the texts by key with one value per language, the values that are active before any language is
// applied, the fixed labels that a language switch rewrites (object name -> key, in writing order),
// the languages with their dialog widgets, and the device-language table.
//
// The catalogue is immutable once read. BuiltIn() is the copy baked into the game at build time; it is
// parsed on first use and lives for the whole process. Main thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace nl::game {

struct CatalogueLanguage {
  std::string code;    // "en", "ru", "es", "pr", "de", "fr", "it", "jp", "kr"
  std::string name;    // English name, as devices report it ("German")
  std::string button;  // object of its button in the language dialog
  std::string label;   // object of its label in the language dialog
};

struct CatalogueLabel {
  std::string object;     // name of the object whose text widget shows the value
  std::size_t key = 0;    // index into Keys()
  bool optional = false;  // written only when the object exists (dialogs that may be gone)
};

class TextCatalogue {
 public:
  // Reads a catalogue document. A mistake gives "<file>: <JSON path>: expected ..., got ..." and no
  // catalogue.
  static std::variant<TextCatalogue, std::string> Parse(std::string_view json, std::string_view file);
  // The catalogue baked into the game. Throws std::runtime_error with the message above if the baked
  // file is broken, which the catalogue tests rule out before a build ships.
  static const TextCatalogue& BuiltIn();

  // Keys in file order.
  const std::vector<std::string>& Keys() const { return keys_; }
  std::optional<std::size_t> KeyIndex(std::string_view key) const;

  // Languages in file order; English is always present.
  const std::vector<CatalogueLanguage>& Languages() const { return languages_; }
  // The language with exactly this code (case-sensitive); "" means English. nullopt when unknown.
  std::optional<std::size_t> LanguageIndex(std::string_view code) const;
  std::size_t EnglishIndex() const { return english_; }

  // The text of `key` in `language` (indices as above; both must be in range).
  const std::string& Value(std::size_t key, std::size_t language) const {
    return values_[key * languages_.size() + language];
  }
  // The value each key has before the first language is applied (index = key index).
  const std::vector<std::string>& InitialActive() const { return initial_; }

  // The fixed labels, in the order they are written.
  const std::vector<CatalogueLabel>& Labels() const { return labels_; }

  // The language code for a device language given by its English name ("German" -> "de"); any name
  // the table does not list gives the fallback ("en").
  const std::string& CodeForDeviceLanguage(std::string_view deviceLanguage) const;

 private:
  TextCatalogue() = default;
  struct Reader;

  std::vector<std::string> keys_;
  std::unordered_map<std::string, std::size_t> keyIndex_;
  std::vector<CatalogueLanguage> languages_;
  std::size_t english_ = 0;
  std::vector<std::string> values_;  // [key][language], row-major
  std::vector<std::string> initial_;
  std::vector<CatalogueLabel> labels_;
  std::vector<std::pair<std::string, std::string>> deviceLanguages_;  // name -> code
  std::string deviceFallback_;
};

}  // namespace nl::game
