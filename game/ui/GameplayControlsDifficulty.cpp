// The difficulty dialog of the main menu and the sensitivity dialog of a run, on GameplayControls.
// The difficulty buttons are named one step harder than the labels they carry: "ButtonEasy" chooses
// level 0, shown as "Practice". The sensitivity dialog pauses the run and the ghost while it is open and
// applies the slider's value when it closes.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/house/EnemyManager.h"
#include "game/movement/FirstPersonController.h"
#include "game/run/PlayerManager.h"
#include "game/text/GameplayTranslate.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

// One difficulty choice: its button, the label on it and the description shown while it is
// selected. The level number is not a field; it is the row's position in kDifficulties.
struct DifficultyLevel {
  std::string_view button;
  std::string_view label;
  std::string_view description;  // catalogue key
};
// The order is part of the stored data: row 0 to row 3 stand for the values 0 to 3 that the
// OnClick handlers pass to PickDifficulty. Moving a row would highlight the wrong button for a
// preference that is already saved. The description keys are one step milder than the button
// names, so "ButtonHard" at row 2 goes with "mediumDescription".
constexpr std::array<DifficultyLevel, 4> kDifficulties = {{{"ButtonEasy", "TextEasy", "practiseDescription"},
                                                          {"ButtonMedium", "TextMedium", "easyDescription"},
                                                          {"ButtonHard", "TextHard", "mediumDescription"},
                                                          {"ButtonImpossible", "TextImpossible", "hardDescription"}}};

// Finds a component of type T by its object's name. Callers check for null, so a scene without the
// widget skips the step that needs it.
template <class T>
T* Named(Scene& scene, std::string_view name) {
  return ComponentOn<T>(scene.Find(name));
}

// Switches the sensitivity dialog's own widgets. The dark mode toggle shown with it is handled by
// SetDarkModeInGameWidgets, so both have to be called when opening and when closing.
void SetSensitivityWidgets(Scene& scene, bool on) {
  access::SetImage(scene, "DialogSensitivity", on);
  access::SetButton(scene, "ButtonCancelSensitivity", on);
  access::SetButton(scene, "SliderSensitivity", on);
  access::SetImage(scene, "BackgroundSensitivity", on);
  access::SetImage(scene, "HandleSensitivity", on);
  access::SetText(scene, "SensitivityText", on);
}

// The in-run copy of the dark mode toggle has its own object names, ending in InGame, but it shows
// and stores the same preference as the one in the settings.
void SetDarkModeInGameWidgets(Scene& scene, bool on) {
  access::SetButton(scene, "ToggleDarkModeInGame", on);
  access::SetImage(scene, "BackgroundDarkModeInGame", on);
  access::SetImage(scene, "CheckmarkDarkModeInGame", on);
  access::SetText(scene, "LabelDarkModeInGame", on);
}

}  // namespace

// --- difficulty ---------------------------------------------------------------------------------------

void GameplayControls::SetDifficultyWidgets(bool on) {
  // Only switches visibility. Which button is highlighted and which description is written is
  // decided by HighLightDifficultyButton.
  Scene& scene = GetScene();
  access::SetImage(scene, "DialogDifficulty", on);
  access::SetButton(scene, "ButtonDifficultyNo", on);
  access::SetText(scene, "DifficultyDescriptionText", on);
  for (const DifficultyLevel& level : kDifficulties) {
    access::SetButton(scene, level.button, on);
    access::SetText(scene, level.label, on);
  }
  access::SetText(scene, "DifficultyHeaderText", on);
}

// No open flag: the back key opens the quit question over this dialog.
void GameplayControls::ShowDialogDifficulty() {
  // After the widgets are on, the highlight is drawn from the stored level, so the dialog opens on
  // the current choice and not on the look it last had.
  SetDifficultyWidgets(true);
  HighLightDifficultyButton();
}

void GameplayControls::HideDialogDifficulty() { SetDifficultyWidgets(false); }

// Stores the level first and then redraws, because HighLightDifficultyButton takes the level from
// the preferences and not from an argument. The dialog stays open, so the player can read the new
// description and pick again.
void GameplayControls::PickDifficulty(int level) {
  GetScene().GetPrefs().SetInt(std::string(keys::kDifficulty), level);
  HighLightDifficultyButton();
}

void GameplayControls::OnClickEasy() { PickDifficulty(0); }
void GameplayControls::OnClickMedium() { PickDifficulty(1); }
void GameplayControls::OnClickHard() { PickDifficulty(2); }
void GameplayControls::OnClickIMpossible() { PickDifficulty(3); }

// Redraws the four buttons from the stored level. With 2 stored, row 2 gets the highlight colour
// and its description, while rows 0, 1 and 3 turn white, which also clears the previous choice. A
// stored value outside 0 to 3 turns all four white and leaves the description text as it was.
void GameplayControls::HighLightDifficultyButton() {
  Scene& scene = GetScene();
  // The catalogue may be missing. The button colours are still updated then; only the description
  // is left alone.
  const GameplayTranslate* catalogue = ComponentOn<GameplayTranslate>(scene.FindWithTag(names::kInternal));
  for (size_t i = 0; i < kDifficulties.size(); ++i) {
    const DifficultyLevel& level = kDifficulties[i];
    if (scene.GetPrefs().GetInt(std::string(keys::kDifficulty)) == static_cast<int>(i)) {
      access::SetImageColor(scene, level.button, buttonColorHighlighted);
      if (Text* description = Named<Text>(scene, "DifficultyDescriptionText"); description && catalogue)
        description->SetText(catalogue->Text(level.description));
    } else {
      // The rows that are not chosen must be painted too, or each button picked earlier would keep
      // its highlight.
      access::SetImageColor(scene, level.button, Color::White());
    }
  }
}

// --- sensitivity and dark mode during a run -----------------------------------------------------------

void GameplayControls::OnClickSensitivity() {
  // Opens the dialog during a run: shows the widgets, fills them with the current values, then
  // pauses the player and the ghost. OnClickCancelSensitivity is the counterpart, and the two
  // pauses here have to be matched by the two resumes there.
  Scene& scene = GetScene();
  SetSensitivityWidgets(scene, true);
  SetDarkModeInGameWidgets(scene, true);
  // Set without notifying, so that opening the dialog does not run OnClickDarkModeInGame.
  if (Toggle* dark = Named<Toggle>(scene, "ToggleDarkModeInGame"))
    dark->SetIsOnWithoutNotify(scene.GetPrefs().GetInt(std::string(keys::kDarkMode)) != 0);
  SceneObject* playerObject = scene.FindWithTag(names::kPlayerTag);
  // The slider starts from the controller's present sensitivity, so closing the dialog without
  // moving it hands back the value the slider was given. It needs both the slider and the
  // controller; if either is missing the slider is left alone.
  if (Slider* slider = Named<Slider>(scene, "SliderSensitivity"))
    if (auto* fps = ComponentOn<FirstPersonController>(playerObject)) slider->SetValueWithoutNotify(fps->GetSensitivity());
  if (PlayerManager* player = ComponentOn<PlayerManager>(playerObject)) player->PauseGame();
  if (EnemyManager* ghost = Ghost()) ghost->Pause();
}

// Despite its name this applies the slider's value: there is no path here that closes the dialog
// and discards it. The value goes to the controller before the run resumes, so play continues with
// the new sensitivity.
void GameplayControls::OnClickCancelSensitivity() {
  Scene& scene = GetScene();
  SetSensitivityWidgets(scene, false);
  SceneObject* playerObject = scene.FindWithTag(names::kPlayerTag);
  if (Slider* slider = Named<Slider>(scene, "SliderSensitivity"))
    if (auto* fps = ComponentOn<FirstPersonController>(playerObject)) fps->SetSensitivity(slider->Value());
  if (PlayerManager* player = ComponentOn<PlayerManager>(playerObject)) player->ResumeGame();
  if (EnemyManager* ghost = Ghost()) ghost->Resume();
  SetDarkModeInGameWidgets(scene, false);
}

// Takes effect at the click, unlike the slider, whose value waits until the dialog closes.
void GameplayControls::OnClickDarkModeInGame() { ApplyDarkModeToggle("ToggleDarkModeInGame"); }

// Adds this part's handlers to the class description. The odd capitals in "OnClickIMpossible"
// belong to the registered name, so anything that refers to it must spell it the same way.
void GameplayControls::DescribeDifficulty(ClassBuilder<GameplayControls>& b) {
  b.Operation("ShowDialogDifficulty", &GameplayControls::ShowDialogDifficulty)
      .Operation("HideDialogDifficulty", &GameplayControls::HideDialogDifficulty)
      .Operation("OnClickEasy", &GameplayControls::OnClickEasy)
      .Operation("OnClickMedium", &GameplayControls::OnClickMedium)
      .Operation("OnClickHard", &GameplayControls::OnClickHard)
      .Operation("OnClickIMpossible", &GameplayControls::OnClickIMpossible)
      .Operation("HighLightDifficultyButton", &GameplayControls::HighLightDifficultyButton)
      .Operation("OnClickSensitivity", &GameplayControls::OnClickSensitivity)
      .Operation("OnClickCancelSensitivity", &GameplayControls::OnClickCancelSensitivity)
      .Operation("OnClickDarkModeInGame", &GameplayControls::OnClickDarkModeInGame);
}

}  // namespace nl::game
