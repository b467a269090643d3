// GameplayControls: the note view and the safe's keypad. Both pause the run with the ghost while open.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/common/SceneAccess.h"
#include "game/house/EnemyManager.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

// Used twice: SetNoteView switches this widget, and ShowPopierelis writes the code into it.
constexpr std::string_view kNoteText = "PopierelisText";
constexpr std::string_view kKeyPrefix = "Button";

// Switches the note's picture, text and closing button together; its content is written separately
// by ShowPopierelis.
void SetNoteView(Scene& scene, bool on) {
  access::SetImage(scene, "PopierelisImage", on);
  access::SetText(scene, kNoteText, on);
  access::SetButton(scene, "ButtonCancelPopierelis", on);
}

// The keypad layer and the gameplay layer trade places; the gameplay layer keeps its scaling.
void SetKeypadLayer(Scene& scene, bool on) {
  if (Canvas* keypad = ComponentOn<Canvas>(scene.FindWithTag("canvSeifas"))) keypad->SetSwitches(on);
  if (Canvas* gameplay = ComponentOn<Canvas>(scene.Find("Canvas"))) {
    gameplay->SetDrawing(!on);
    gameplay->SetHitTesting(!on);
  }
}

// Gets a key's symbol from its object name by removing "Button" wherever it occurs: "Button5"
// gives "5" and "Button#" gives "#". The search starts again from the front after each removal,
// and since every pass shortens the name, the loop ends.
std::string KeySymbol(std::string name) {
  for (size_t at = name.find(kKeyPrefix); at != std::string::npos; at = name.find(kKeyPrefix))
    name.erase(at, kKeyPrefix.size());
  return name;
}

}  // namespace

// Shows the note, fills in the code the player needs, then pauses the player and the ghost. With a
// code of "1234" the note reads "1234#". Without a player the text is left as it was, but the
// ghost is still paused.
void GameplayControls::ShowPopierelis() {
  Scene& scene = GetScene();
  SetNoteView(scene, true);
  PlayerManager* player = Player();
  if (Text* note = ComponentOn<Text>(scene.Find(kNoteText)); note && player)
    note->SetText(player->requiredSeifoKodas + "#");  // the code, then the key that confirms it
  if (player) player->PauseGame();
  if (EnemyManager* ghost = Ghost()) ghost->Pause();
}

// Closes the note, puts up the message about the safe and key, and resumes the two that
// ShowPopierelis paused.
void GameplayControls::HidePopierelis() {
  SetNoteView(GetScene(), false);
  ShowFindSafeAndTakeKeyMessage();
  if (PlayerManager* player = Player()) player->ResumeGame();
  if (EnemyManager* ghost = Ghost()) ghost->Resume();
}

void GameplayControls::ShowSeifasCode() {
  SetKeypadLayer(GetScene(), true);
  if (PlayerManager* player = Player()) player->PauseGame();
  if (EnemyManager* ghost = Ghost()) ghost->Pause();
}

// Reverses ShowSeifasCode: the gameplay layer returns, then the player and the ghost resume, and
// the message about opening the safe follows.
void GameplayControls::HideSeifasCode() {
  SetKeypadLayer(GetScene(), false);
  if (PlayerManager* player = Player()) player->ResumeGame();
  if (EnemyManager* ghost = Ghost()) ghost->Resume();
  ShowOpenSafeMessage();
}

// One handler serves the whole keypad, because the key is recognised by the name of the object
// this component sits on. Those names are therefore part of the logic: renaming a key's object
// changes what it does.
void GameplayControls::ClickSeifasButton() {
  PlayerManager* player = Player();
  if (!player) return;
  const std::string symbol = KeySymbol(Object().Name());
  // Only a single digit is passed on as input; "*" shortens the entry and "#" has it checked. Any
  // other symbol, such as "12" from "Button12", is ignored.
  if (symbol.size() == 1 && symbol[0] >= '0' && symbol[0] <= '9') player->SetSeifoKodas(symbol);
  else if (symbol == "*") player->TruncateSeifoKodas();
  else if (symbol == "#") player->CheckCode();
}

void GameplayControls::DescribeKeypad(ClassBuilder<GameplayControls>& b) {
  b.Operation("ShowPopierelis", &GameplayControls::ShowPopierelis)
      .Operation("HidePopierelis", &GameplayControls::HidePopierelis)
      .Operation("ShowSeifasCode", &GameplayControls::ShowSeifasCode)
      .Operation("HideSeifasCode", &GameplayControls::HideSeifasCode)
      .Operation("ClickSeifasButton", &GameplayControls::ClickSeifasButton);
}

}  // namespace nl::game
