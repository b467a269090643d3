/*
 * Puts translated text in front of the player in two ways and passes the open, hide and crouch
 * buttons on to PlayerManager. Messages go through ShowMessage to the information line run by
 * InfoTextManager. Prompts go through ShowPrompt to a single text widget, stay until HidePrompt,
 * and are mirrored in the player's `prompt` field. Both look their text up by key in
 * GameplayTranslate at the moment of showing, and components are found afresh on each call, so
 * nothing is cached here.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/run/InfoTextManager.h"
#include "game/run/PlayerManager.h"
#include "game/text/GameplayTranslate.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

// The take-key, popierelis, take-handle, take-lockpick and take-trap prompts share this one
// object, so showing one replaces the text of another.
constexpr std::string_view kPromptText = "TextOpenClose";
// Used for both showing and hiding the button, so the two cannot drift apart to different objects.
constexpr std::string_view kCrouchButton = "ButtonCrouch";

// The result can be null when the level has no such component, so callers test it before use.
GameplayTranslate* Texts(Scene& scene) { return ComponentOn<GameplayTranslate>(scene.FindWithTag(names::kInternal)); }

// The information line shows the active text of `key`, read now so the current language is used.
void ShowMessage(Scene& scene, std::string_view key) {
  InfoTextManager* info = ComponentOn<InfoTextManager>(scene.FindWithTag(names::kInternal));
  GameplayTranslate* texts = Texts(scene);
  // Both parts are needed: without the translations there is no text to show, and without the
  // information line nowhere to show it. In either case the message is dropped silently.
  if (info && texts) info->ShowText(texts->Text(key));
}

}  // namespace

void GameplayControls::ShowFindSafeCodeMessage() { ShowMessage(GetScene(), "findSeifasKodText"); }
// The text key need not resemble the method's name: this message is stored as "task2Text". Look
// the key up here before renaming or removing an entry in the translations.
void GameplayControls::ShowFindSafeAndTakeKeyMessage() { ShowMessage(GetScene(), "task2Text"); }
void GameplayControls::ShowOpenSafeMessage() { ShowMessage(GetScene(), "openSafeText"); }
void GameplayControls::ShowSeifOpenedMessage() { ShowMessage(GetScene(), "safeOpenedText"); }
void GameplayControls::ShowKeyReceivedMessage() { ShowMessage(GetScene(), "keyReceivedText"); }
void GameplayControls::ShowEscapeMessage() { ShowMessage(GetScene(), "escapeText"); }
void GameplayControls::ShowKeyRequiredMessage() { ShowMessage(GetScene(), "requiresKeyText"); }
void GameplayControls::ShowUseHandleMessage() { ShowMessage(GetScene(), "useHandleText"); }
void GameplayControls::ShowHandleRequiredMessage() { ShowMessage(GetScene(), "handleRequiredText"); }
void GameplayControls::ShowLockpickRequiredMessage() { ShowMessage(GetScene(), "lockpickRequiredText"); }
void GameplayControls::ShowFindKeyMessage() { ShowMessage(GetScene(), "findKeyText"); }

// Picks the task text by what the player carries: "task5Text" with the lockpick, "task4Text"
// without it. If there is no player the test stops at the null pointer and "task4Text" is shown.
void GameplayControls::ShowFindGatesMessage() {
  PlayerManager* player = Player();
  ShowMessage(GetScene(), player && player->hasLockpick ? "task5Text" : "task4Text");
}

// The prompt keeps the player's copy of what it shows, so a scene dump of the player tells it.
void GameplayControls::ShowPrompt(std::string_view key) {
  Scene& scene = GetScene();
  GameplayTranslate* texts = Texts(scene);
  Text* prompt = ComponentOn<Text>(scene.Find(kPromptText));
  // Leaves before anything is changed, so the widget and the player's copy still agree with each
  // other when a part is missing.
  if (!texts || !prompt) return;
  // The text is replaced before the widget is enabled, so a prompt left over from an earlier item
  // is not what gets switched on.
  prompt->SetText(texts->Text(key));
  prompt->SetEnabled(true);
  // Copied back from the widget and not looked up a second time, so the player's copy is what the
  // widget really holds.
  if (PlayerManager* player = Player()) player->prompt = prompt->GetText();
}

// Clears the player's copy along with hiding the widget, so an empty `prompt` means that no prompt
// is up.
void GameplayControls::HidePrompt() {
  access::SetText(GetScene(), kPromptText, false);
  if (PlayerManager* player = Player()) player->prompt.clear();
}

void GameplayControls::ShowTextTakeKey() { ShowPrompt("takeKeyText"); }
void GameplayControls::ShowTextPopierelis() { ShowPrompt("popierelisText"); }
void GameplayControls::ShowTextTakeHandle() { ShowPrompt("takeHandleText"); }
void GameplayControls::ShowTextTakeLockpick() { ShowPrompt("takeLockpickText"); }
void GameplayControls::ShowTextTakeTrap() { ShowPrompt("takeTrapText"); }
// The five hide methods do the same thing and do not check which prompt is up. When the player
// moves from a key to a handle, HideTextTakeKey has to run before ShowTextTakeHandle; the other
// way round it would hide the new handle prompt.
void GameplayControls::HideTextTakeKey() { HidePrompt(); }
void GameplayControls::HideTextPopierelis() { HidePrompt(); }
void GameplayControls::HideTextTakeHandle() { HidePrompt(); }
void GameplayControls::HideTextTakeLockpick() { HidePrompt(); }
void GameplayControls::HideTextTakeTrap() { HidePrompt(); }

void GameplayControls::OnClickOpen() {
  if (PlayerManager* player = Player()) player->TakeAction();
}

// Makes the same call as OnClickOpen, so which action is meant is not settled here but inside
// PlayerManager::TakeAction.
void GameplayControls::OnClickHide() {
  if (PlayerManager* player = Player()) player->TakeAction();
}

// Every click makes the same call and passes no state, so this button does not tell the player
// whether to go down or stand up.
void GameplayControls::OnClickCrouch() {
  if (PlayerManager* player = Player()) player->Crouch();
}

void GameplayControls::ShowCrouch() { access::SetButton(GetScene(), kCrouchButton, true); }
void GameplayControls::HideCrouch() { access::SetButton(GetScene(), kCrouchButton, false); }

// ShowPrompt and HidePrompt are not registered themselves; bindings reach them through the
// wrappers without arguments, one for each prompt. A new prompt therefore needs a wrapper pair and
// two entries here.
void GameplayControls::DescribePrompts(ClassBuilder<GameplayControls>& b) {
  b.Operation("ShowFindSafeCodeMessage", &GameplayControls::ShowFindSafeCodeMessage)
      .Operation("ShowFindSafeAndTakeKeyMessage", &GameplayControls::ShowFindSafeAndTakeKeyMessage)
      .Operation("ShowOpenSafeMessage", &GameplayControls::ShowOpenSafeMessage)
      .Operation("ShowSeifOpenedMessage", &GameplayControls::ShowSeifOpenedMessage)
      .Operation("ShowKeyReceivedMessage", &GameplayControls::ShowKeyReceivedMessage)
      .Operation("ShowEscapeMessage", &GameplayControls::ShowEscapeMessage)
      .Operation("ShowKeyRequiredMessage", &GameplayControls::ShowKeyRequiredMessage)
      .Operation("ShowFindGatesMessage", &GameplayControls::ShowFindGatesMessage)
      .Operation("ShowUseHandleMessage", &GameplayControls::ShowUseHandleMessage)
      .Operation("ShowHandleRequiredMessage", &GameplayControls::ShowHandleRequiredMessage)
      .Operation("ShowLockpickRequiredMessage", &GameplayControls::ShowLockpickRequiredMessage)
      .Operation("ShowFindKeyMessage", &GameplayControls::ShowFindKeyMessage)
      .Operation("ShowTextTakeKey", &GameplayControls::ShowTextTakeKey)
      .Operation("ShowTextPopierelis", &GameplayControls::ShowTextPopierelis)
      .Operation("ShowTextTakeHandle", &GameplayControls::ShowTextTakeHandle)
      .Operation("ShowTextTakeLockpick", &GameplayControls::ShowTextTakeLockpick)
      .Operation("ShowTextTakeTrap", &GameplayControls::ShowTextTakeTrap)
      .Operation("HideTextTakeKey", &GameplayControls::HideTextTakeKey)
      .Operation("HideTextPopierelis", &GameplayControls::HideTextPopierelis)
      .Operation("HideTextTakeHandle", &GameplayControls::HideTextTakeHandle)
      .Operation("HideTextTakeLockpick", &GameplayControls::HideTextTakeLockpick)
      .Operation("HideTextTakeTrap", &GameplayControls::HideTextTakeTrap)
      .Operation("OnClickOpen", &GameplayControls::OnClickOpen)
      .Operation("OnClickHide", &GameplayControls::OnClickHide)
      .Operation("OnClickCrouch", &GameplayControls::OnClickCrouch)
      .Operation("ShowCrouch", &GameplayControls::ShowCrouch)
      .Operation("HideCrouch", &GameplayControls::HideCrouch);
}

}  // namespace nl::game
