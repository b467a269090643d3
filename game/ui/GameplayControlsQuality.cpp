// The quality dialog's handlers of GameplayControls: opened from the settings dialog, it shows the six
// levels with the one in effect highlighted and applies the one the player taps.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/GraphicsQuality.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

namespace {

// Level buttons and labels come from kQualityLevels, so an entry changed in that table is followed
// here. Only the backdrop and the "No" button are named directly.
void SetQualityWidgets(Scene& scene, bool on) {
  access::SetImage(scene, "DialogQuality", on);
  access::SetButton(scene, "ButtonQualityNo", on);
  for (const QualityLevelInfo& level : kQualityLevels) {
    access::SetButton(scene, level.button, on);
    access::SetText(scene, level.label, on);
  }
}

}  // namespace

void GameplayControls::ShowQuality() {
  SetQualityWidgets(GetScene(), true);
  if (MenuManager* menu = Menu()) menu->qualityDialogActive = true;
  // The state of the buttons is worked out again at each opening, because it depends on stored
  // preferences that may have changed since the dialog was last up.
  CheckQualityButtons();
  HighLightQualityButton();
}

void GameplayControls::HideQuality() {
  SetQualityWidgets(GetScene(), false);
  if (MenuManager* menu = Menu()) menu->qualityDialogActive = false;
}

// Only ever makes buttons selectable and never takes that away, so a button this method skips
// keeps the state it had.
void GameplayControls::CheckQualityButtons() {
  Scene& scene = GetScene();
  // Starts at 1 so that levels 1 to 5, "Fast" to "Fantastic", are opened without a condition,
  // while level 0 has its own test below.
  for (size_t i = 1; i < kQualityLevels.size(); ++i) access::SetSelectable(scene, kQualityLevels[i].button, true);
  // Fastest stays as the level made it unless the calibration found nothing better.
  if (scene.GetPrefs().GetInt(std::string(keys::kQualityLevelMax)) == 0)
    access::SetSelectable(scene, kQualityLevels[0].button, true);
}

// Repaints all six buttons, which also clears the previous highlight. With 3 stored, "ButtonGood"
// gets the highlight colour and the other five turn white; a stored value outside 0..5 would leave
// them all white.
void GameplayControls::HighLightQualityButton() {
  Scene& scene = GetScene();
  const int current = scene.GetPrefs().GetInt(std::string(keys::kQualityLevel));
  for (size_t i = 0; i < kQualityLevels.size(); ++i)
    access::SetImageColor(scene, kQualityLevels[i].button,
                          static_cast<int>(i) == current ? buttonColorHighlighted : Color::White());
}

void GameplayControls::PickQuality(int level) {
  // The menu's setter runs before the repaint at the end, because HighLightQualityButton takes the
  // level from the preferences and not from `level`.
  if (MenuManager* menu = Menu()) {
    switch (level) {
      case 0: menu->SetQsFastest(); break;
      case 1: menu->SetQsFast(); break;
      case 2: menu->SetQsSimple(); break;
      case 3: menu->SetQsGood(); break;
      case 4: menu->SetQsBeautiful(); break;
      case 5: menu->SetQsFantastic(); break;
      // An unknown level changes no setting, but the dialog still closes below, as it also does
      // when there is no menu.
      default: break;
    }
  }
  HideQuality();
  HighLightQualityButton();
}

// The numbers in these six wrappers are positions in kQualityLevels as well as cases in
// PickQuality, so reordering the table means changing both.
void GameplayControls::SetQualityFastest() { PickQuality(0); }
void GameplayControls::SetQualityFast() { PickQuality(1); }
void GameplayControls::SetQualitySimple() { PickQuality(2); }
void GameplayControls::SetQualityGood() { PickQuality(3); }
void GameplayControls::SetQualityBeautiful() { PickQuality(4); }
void GameplayControls::SetQualityFantastic() { PickQuality(5); }

void GameplayControls::DescribeQuality(ClassBuilder<GameplayControls>& b) {
  b.Operation("ShowQuality", &GameplayControls::ShowQuality)
      .Operation("HideQuality", &GameplayControls::HideQuality)
      .Operation("CheckQualityButtons", &GameplayControls::CheckQualityButtons)
      .Operation("HighLightQualityButton", &GameplayControls::HighLightQualityButton)
      .Operation("SetQualityFastest", &GameplayControls::SetQualityFastest)
      .Operation("SetQualityFast", &GameplayControls::SetQualityFast)
      .Operation("SetQualitySimple", &GameplayControls::SetQualitySimple)
      .Operation("SetQualityGood", &GameplayControls::SetQualityGood)
      .Operation("SetQualityBeautiful", &GameplayControls::SetQualityBeautiful)
      .Operation("SetQualityFantastic", &GameplayControls::SetQualityFantastic);
}

}  // namespace nl::game
