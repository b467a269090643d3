/*
 * Holds one active text per catalogue key and writes those texts into the fixed labels. Start
 * passes the stored code to SetLanguage, which overwrites the active copies and then calls
 * UpdateControlsLanguage. Other code reads single texts through Text, or through Value for a given
 * language.
 */
#include "game/text/GameplayTranslate.h"

#include <cstdio>
#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/common/StoredKeys.h"
#include "game/text/TextWidgets.h"

namespace nl::game {

namespace {

// Text and Value return references, so their empty answer has to outlive the call.
const std::string kNoText;

// A level mistake is worth one line on stderr, not one per language switch.
bool FirstReport(std::string_view what) {
  // Shared by all instances until the program ends; the prefixes "label " and "key " keep the two
  // kinds of report apart.
  static std::set<std::string, std::less<>> reported;
  return reported.insert(std::string(what)).second;
}

}  // namespace

GameplayTranslate::GameplayTranslate() : active_(Catalogue().InitialActive()) {}

void GameplayTranslate::Start() { SetLanguage(GetScene().GetPrefs().GetString(std::string(keys::kLanguage))); }

void GameplayTranslate::SetLanguage(const std::string& lang) {
  GetScene().GetPrefs().SetString(std::string(keys::kLanguage), lang);
  const TextCatalogue& c = Catalogue();
  // active_ has had one entry per key since the constructor, so its positions are also valid key
  // indexes for Value.
  if (auto language = c.LanguageIndex(lang))
    for (size_t k = 0; k < active_.size(); ++k) active_[k] = c.Value(k, *language);
  UpdateControlsLanguage();
}

void GameplayTranslate::UpdateControlsLanguage() {
  Scene& scene = GetScene();
  for (const CatalogueLabel& label : Catalogue().Labels()) {
    SceneObject* object = scene.Find(label.object);
    // The level guarantees the fixed labels; only the age and consent dialogs may be gone by now.
    if (!object) {
      if (!label.optional && FirstReport("label " + label.object))
        std::fprintf(stderr, "GameplayTranslate: no label object \"%s\" in the level\n", label.object.c_str());
      continue;
    }
    // label.key was resolved to an index while parsing, so no lookup can fail here.
    SetLabelText(*object, active_[label.key]);
  }
}

// The reference points into active_, so a later SetLanguage changes the text behind it. Copy the
// string to keep the old one.
const std::string& GameplayTranslate::Text(std::string_view key) const {
  if (auto k = Catalogue().KeyIndex(key)) return active_[*k];
  if (FirstReport("key " + std::string(key)))
    std::fprintf(stderr, "GameplayTranslate: no text \"%.*s\" in the catalogue\n", static_cast<int>(key.size()),
                 key.data());
  return kNoText;
}

// Reads the catalogue and not the active copies, and gives "" without a report.
const std::string& GameplayTranslate::Value(std::string_view key, std::string_view code) const {
  auto k = Catalogue().KeyIndex(key);
  auto l = Catalogue().LanguageIndex(code);
  return k && l ? Catalogue().Value(*k, *l) : kNoText;
}

const std::string& GameplayTranslate::LanguageForDevice(std::string_view deviceLanguage) {
  return Catalogue().CodeForDeviceLanguage(deviceLanguage);
}

void GameplayTranslate::Describe(ClassBuilder<GameplayTranslate>& b) {
  b.Operation("SetLanguage", &GameplayTranslate::SetLanguage);
  b.Operation("UpdateControlsLanguage", &GameplayTranslate::UpdateControlsLanguage);
}

}  // namespace nl::game
