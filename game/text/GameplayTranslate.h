// The game's texts at run time, on the controller object "Internal". Every text key has one active
// value, which the rest of the game reads at the moment it shows a message:
//
//   translate.Text("escapeText")        // the active value (Active() is the same)
//   translate.Value("escapeText", "fr") // one language's own value
//
// SetLanguage copies one language's values into the active ones, stores the choice and rewrites the
// fixed labels of the screens. Texts already on screen that are not fixed labels (a prompt, a difficulty
// description) keep their old language until their owner shows them again.
//
// The values come from the catalogue baked into the game (TextCatalogue::BuiltIn()); the component owns
// its active copies, so a widget that was given a text never points into the catalogue. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/text/TextCatalogue.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class GameplayTranslate : public ComponentOf<GameplayTranslate> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<GameplayTranslate>& b);

  // Active values start as the catalogue's values before any language (English, with the difficulty
  // descriptions one sentence short), so texts read before the first frame are never empty.
  GameplayTranslate();

  // First frame: applies the stored language ("" when none is stored).
  void Start() override;

  // Stores `lang` under "orvik_language" whatever it is, copies the values of that language into the
  // active ones ("" and "en" are English; codes are exact, so "pt" or "EN" copy nothing and leave the
  // active values as they were), then rewrites the fixed labels.
  void SetLanguage(const std::string& lang);

  // Writes the active values into the fixed labels in the catalogue's order. The age-gate and consent
  // labels are written only when their objects exist; the other label objects must exist.
  void UpdateControlsLanguage();

  // The active value of `key`. An unknown key gives "" (and a one-time note on stderr naming it).
  const std::string& Text(std::string_view key) const;
  const std::string& Active(std::string_view key) const { return Text(key); }
  // The value of `key` in the language with `code` ("" is English); "" for an unknown key or code.
  const std::string& Value(std::string_view key, std::string_view code) const;

  // The code for the device's language, given by its English name ("German" -> "de", "Dutch" -> "en").
  static const std::string& LanguageForDevice(std::string_view deviceLanguage);

  static const TextCatalogue& Catalogue() { return TextCatalogue::BuiltIn(); }

 private:
  std::vector<std::string> active_;  // by catalogue key index
};

}  // namespace nl::game
