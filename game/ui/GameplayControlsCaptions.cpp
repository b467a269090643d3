// The settings dialog's toggles for sound captions and for the quality that follows the frame rate, on
// GameplayControls. Each toggle's handler stores its state; opening the dialog sets each toggle from the
// store. A level without one of the toggles keeps working: the handler then flips the stored value.
#include <string>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Toggle.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

constexpr std::string_view kCaptionsToggle = "ToggleCaptions";
constexpr std::string_view kAutoQualityToggle = "ToggleAutoQuality";

Toggle* ToggleNamed(Scene& scene, std::string_view name) { return ComponentOn<Toggle>(scene.Find(name)); }

bool StoredOn(const Prefs& prefs, std::string_view key, bool absent) {
  return prefs.HasKey(key) ? prefs.GetInt(key) != 0 : absent;
}

void StoreFromToggle(Scene& scene, std::string_view toggle, std::string_view key, bool absent) {
  Prefs& prefs = scene.GetPrefs();
  const Toggle* t = ToggleNamed(scene, toggle);
  const bool on = t ? t->IsOn() : !StoredOn(prefs, key, absent);
  prefs.SetInt(key, on ? 1 : 0);
}

}  // namespace

void GameplayControls::OnClickCaptions() { StoreFromToggle(GetScene(), kCaptionsToggle, keys::kCaptions, false); }

void GameplayControls::OnClickAutoQuality() {
  StoreFromToggle(GetScene(), kAutoQualityToggle, keys::kAutoQuality, true);
}

void GameplayControls::ShowCaptionToggles() {
  Scene& scene = GetScene();
  const Prefs& prefs = scene.GetPrefs();
  if (Toggle* t = ToggleNamed(scene, kCaptionsToggle)) t->SetIsOnWithoutNotify(StoredOn(prefs, keys::kCaptions, false));
  if (Toggle* t = ToggleNamed(scene, kAutoQualityToggle))
    t->SetIsOnWithoutNotify(StoredOn(prefs, keys::kAutoQuality, true));
}

void GameplayControls::DescribeCaptions(ClassBuilder<GameplayControls>& b) {
  b.Operation("OnClickCaptions", &GameplayControls::OnClickCaptions)
      .Operation("OnClickAutoQuality", &GameplayControls::OnClickAutoQuality)
      .Operation("ShowCaptionToggles", &GameplayControls::ShowCaptionToggles);
}

}  // namespace nl::game
