// The user-interface handlers of the game, on the controller object "Internal" (the keypad keys carry a
// copy each). Buttons of the level bind these operations by name. Handlers look up what they need
// ("Player", "Internal", "Enemy") at every call instead of keeping references, so a handler works from
// whichever screen calls it. Each screen's handlers live in their own file, declared in a marked block
// below. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class EnemyManager;
class MenuManager;
class PlayerManager;

class GameplayControls : public ComponentOf<GameplayControls> {
 public:
  // The fields the level sets and the operations it may bind (each screen's file adds its own).
  static void Describe(ClassBuilder<GameplayControls>& b);

  // Marks the current quality level and difficulty; other buttons are white.
  Color buttonColorHighlighted{1.0f, 0.47f, 0.015f, 1.0f};

  // Starting a run, pausing it and leaving it for the menu.
  void OnPlayClick();
  void PauseGame();   // the player only; the ghost is not touched
  void ResumeGame();
  void ShowQuitDialogMenu();
  void HideQuitDialogMenu();
  void OnClickQuitYesToMenu();

  // Graphics quality dialog.
  void ShowQuality();
  void HideQuality();
  void CheckQualityButtons();
  void HighLightQualityButton();
  void SetQualityFastest();
  void SetQualityFast();
  void SetQualitySimple();
  void SetQualityGood();
  void SetQualityBeautiful();
  void SetQualityFantastic();

  // End of a run: the success, failure and task screens.
  void ShowSucess();
  void ShowFail();
  void ShowTask();
  void HideTask();
  // The failure screen's line naming what ended the run: `cause` is "caught" (the ghost) or "pit" (the
  // trap corridor); any other cause is reported on stderr and shown as "caught".
  void ShowFailCause(const std::string& cause);
  // The failure screen's Play again: back out of the ended run and straight into a new one, as Menu then
  // Play under the task list would.
  void OnClickPlayAgain();
  // What the failure screen says now ("" until a run fails), kept for the scene dump.
  std::string failCause;

  // Prompts, the information line's messages, and the Open, Hide and crouch buttons
  // (GameplayControlsPrompts.cpp).
  void ShowFindSafeCodeMessage();
  void ShowFindSafeAndTakeKeyMessage();
  void ShowOpenSafeMessage();
  void ShowSeifOpenedMessage();
  void ShowKeyReceivedMessage();
  void ShowEscapeMessage();
  void ShowKeyRequiredMessage();
  void ShowFindGatesMessage();  // the next task after the key door: the lockpick, or the gates with it
  void ShowUseHandleMessage();
  void ShowHandleRequiredMessage();
  void ShowLockpickRequiredMessage();
  void ShowFindKeyMessage();
  // The prompt "TextOpenClose": each Show sets its text; any Hide hides it, whatever it shows.
  void ShowTextTakeKey();
  void ShowTextPopierelis();
  void ShowTextTakeHandle();
  void ShowTextTakeLockpick();
  void ShowTextTakeTrap();
  void HideTextTakeKey();
  void HideTextPopierelis();
  void HideTextTakeHandle();
  void HideTextTakeLockpick();
  void HideTextTakeTrap();
  // The Open and Hide buttons both act through the player's TakeAction; crouch toggles the posture.
  void OnClickOpen();
  void OnClickHide();
  void OnClickCrouch();
  void ShowCrouch();
  void HideCrouch();

  // The note view and the safe's keypad (GameplayControlsKeypad.cpp).
  void ShowPopierelis();
  void HidePopierelis();
  void ShowSeifasCode();
  void HideSeifasCode();
  // On a keypad key's own component: the key's symbol is its object's name without "Button".
  void ClickSeifasButton();

  // Lock-picking and traps (GameplayControlsLockpick.cpp).
  void ShowUnlock();
  void HideUnlock();
  void OnClickUnlock();
  void OnReleaseUnlock();
  void ShowTrap();
  void HideTrap();
  // The trap button: with a trap in stock starts aiming, otherwise says "No traps.".
  void OnClickTrap();
  void OnClickTraping();
  void OnReleaseTraping();

  // The menu's dialogs: quit, settings, More Games, links (GameplayControlsDialogs.cpp). The links'
  // addresses come from the game's links file (game/common/Links.h), never from the level.
  void ShowQuitDialog();
  void HideQuitDialog();
  void OnClickQuitYes();  // saves the store, then ends the application (also during a run)
  void ShowDialogSettings();
  void HideDialogSettings();
  void OnSoundClick();
  void OnClickDarkMode();
  void OnFbClick();
  void OnTwitterClick();
  void OnClickPrivacyPolicy();
  void OnClickMoreGames();
  void OnClickNoMoreGames();
  void OnClickMoreGamesNimbrel();
  void OnClickMoreGamesOstwick();
  void OnClickMoreGamesCalvane();
  void OnClickMoreGamesPeriwen();
  void OnClickMoreGamesSolvary();

  // Difficulty, in-run sensitivity and dark mode (GameplayControlsDifficulty.cpp).
  void ShowDialogDifficulty();
  void HideDialogDifficulty();
  void OnClickEasy();        // level 0, shown as "Practice"
  void OnClickMedium();      // level 1, "Easy"
  void OnClickHard();        // level 2, "Medium"
  void OnClickIMpossible();  // level 3, "Hard"
  void HighLightDifficultyButton();
  void OnClickSensitivity();        // opens the dialog and pauses the run and the ghost
  void OnClickCancelSensitivity();  // applies the slider, resumes both, closes the dialog
  void OnClickDarkModeInGame();

  // The prize wheel, the rewarded advert, the age gate and the rate dialog (GameplayControlsServices.cpp).
  void ShowWheelDialog();
  void SpinWheel();
  void HidePrizeDialog();
  void HideWheelDialog();
  void HideWatchAdButton();
  void ShowWatchAdButton();
  void ShowDialogWatchAd();
  void HideDialogWatchAd();
  void OnClickPrize();
  void ShowDialogAge();
  void HideDialogAge();
  void ShowInvalidYear();
  void HideInvalidYear();
  void ShowDialogEuConsent();
  void HideDialogEuConsent();
  void OnClickConfirmYear();
  void OnClickEuConsentYes();
  void OnClickEuConsentNo();
  void OnClickPlusYear();
  void OnClickMinusYear();
  void ShowDialogRate();
  void HideDialogRate();
  void OnClickRateYes();

  // --- hd: the settings' second page, the keys page and the left-handed layout
  // (GameplayControlsLayout.cpp). Both pages belong to the settings dialog: its close cross, the back
  // key and HideDialogSettings close them too; their back arrows turn back one page.
  void ShowSettingsMore();
  void HideSettingsMore();
  void ShowDialogKeys();
  void HideDialogKeys();
  // The left-handed toggle: stores "orvik_leftHanded" and swaps the run's controls at once.
  void OnClickLeftHanded();
  // A row of the keys page (the order of kBindableActions): waits for the next key, or pad button.
  void OnClickBindKey(int row);
  void OnClickBindPad(int row);
  // The control pressed while a row waits: binds it, or says why not (taken, or a fixed key, which
  // cancels); the rows and the stored keys follow.
  void TakeCapturedControl(const std::string& control);
  void OnClickResetKeys();
  int keysListeningRow = -1;  // the row waiting for a key, or -1
  bool keysListeningPad = false;
  std::string keysMessage;  // what the keys page's message line says
  // --- end hd
  // Sound captions and the quality that follows the frame rate (GameplayControlsCaptions.cpp): the
  // settings toggles "ToggleCaptions" and "ToggleAutoQuality" store "orvik_captions" (off by default) and
  // "orvik_autoQuality" (on by default); opening the settings sets both toggles from the store.
  void OnClickCaptions();
  void OnClickAutoQuality();
  void ShowCaptionToggles();

 private:
  static void DescribeCaptions(ClassBuilder<GameplayControls>& b);
  static void DescribePrompts(ClassBuilder<GameplayControls>& b);
  static void DescribeKeypad(ClassBuilder<GameplayControls>& b);
  static void DescribeLockpick(ClassBuilder<GameplayControls>& b);
  static void DescribeDialogs(ClassBuilder<GameplayControls>& b);
  static void DescribeDifficulty(ClassBuilder<GameplayControls>& b);
  static void DescribeServices(ClassBuilder<GameplayControls>& b);
  static void DescribeRun(ClassBuilder<GameplayControls>& b);
  static void DescribeQuality(ClassBuilder<GameplayControls>& b);
  static void DescribeEnd(ClassBuilder<GameplayControls>& b);
  static void DescribeLanguage(ClassBuilder<GameplayControls>& b);
  static void DescribeLayout(ClassBuilder<GameplayControls>& b);
  void SetSettingsMoreWidgets(bool on);
  void SetKeysWidgets(bool on);
  void RefreshKeyRows();
  void SetKeysMessage(const std::string& text);
  void StopKeyCapture();

  void ShowPrompt(std::string_view key);
  void HidePrompt();
  PlayerManager* Player() const;
  EnemyManager* Ghost() const;
  MenuManager* Menu() const;
  void SetQuitToMenuWidgets(bool on);
  void PickQuality(int level);
  void SetWheelWidgets(bool on);
  void SetAgeWidgets(bool on);
  void SetConsentWidgets(bool on);
  void SetRateWidgets(bool on);
  void SetSettingsWidgets(bool on);
  void SetMoreGamesWidgets(bool on);
  void SetDifficultyWidgets(bool on);
  void PickDifficulty(int level);
  void ApplyDarkModeToggle(std::string_view toggle);  // the light and the stored key from a dark-mode toggle
};

}  // namespace nl::game
