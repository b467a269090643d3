// GameplayControls: the lock-picking and trap-setting widgets and their hold buttons, and the trap button.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/house/TrapManager.h"
#include "game/run/InfoTextManager.h"
#include "game/run/PlayerManager.h"
#include "game/text/GameplayTranslate.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

// One flag drives all four widgets, so the pictures, the hold button and its label are switched in
// the same call and none of them is left behind.
void SetHoldWidgets(Scene& scene, const char* status, const char* progress, const char* button, const char* text,
                    bool on) {
  access::SetImage(scene, status, on);
  access::SetImage(scene, progress, on);
  access::SetButton(scene, button, on);
  access::SetText(scene, text, on);
}

}  // namespace

void GameplayControls::ShowUnlock() {
  // These strings are the names the objects are looked up by, so a spelling such as
  // "UnlockProgessImage" can only change together with the object in the level.
  SetHoldWidgets(GetScene(), "UnlockStatusImage", "UnlockProgessImage", "ButtonUnlock", "TextUnlock", true);
}

void GameplayControls::HideUnlock() {
  SetHoldWidgets(GetScene(), "UnlockStatusImage", "UnlockProgessImage", "ButtonUnlock", "TextUnlock", false);
}

void GameplayControls::OnClickUnlock() {
  if (PlayerManager* player = Player()) player->StartUnlocking();
}

// Letting go of the button resets the progress that the press started, so the lock has to be
// picked in one unbroken hold.
void GameplayControls::OnReleaseUnlock() {
  if (PlayerManager* player = Player()) player->ResetUnlockingProgress();
}

void GameplayControls::ShowTrap() {
  SetHoldWidgets(GetScene(), "TrapStatusImage", "TrapProgessImage", "ButtonTraping", "TextTraping", true);
}

void GameplayControls::HideTrap() {
  SetHoldWidgets(GetScene(), "TrapStatusImage", "TrapProgessImage", "ButtonTraping", "TextTraping", false);
}

void GameplayControls::OnClickTrap() {
  Scene& scene = GetScene();
  SceneObject* internal = scene.FindWithTag(names::kInternal);
  TrapManager* traps = ComponentOn<TrapManager>(internal);
  // A missing TrapManager counts as having no traps. With a count of 0 the player gets the
  // "noTrapText" line and the method returns before trap setting is switched on; a count of 1 is
  // enough to go on.
  if (!traps || traps->GetTrapCount() < 1) {
    InfoTextManager* info = ComponentOn<InfoTextManager>(internal);
    GameplayTranslate* texts = ComponentOn<GameplayTranslate>(internal);
    if (info && texts) info->ShowText(texts->Text("noTrapText"));
    return;
  }
  if (PlayerManager* player = Player()) player->SetTrapActive();
  // This click only brings up the trap widgets. Setting the trap is a second step, started by
  // pressing the button shown here (OnClickTraping) and reset by releasing it (OnReleaseTraping).
  ShowTrap();
}

void GameplayControls::OnClickTraping() {
  if (PlayerManager* player = Player()) player->StartTraping();
}

void GameplayControls::OnReleaseTraping() {
  if (PlayerManager* player = Player()) player->ResetTrapingProgress();
}

// The strings are the names the operations are bound under, so renaming a method is free while
// changing its string breaks whatever refers to it.
void GameplayControls::DescribeLockpick(ClassBuilder<GameplayControls>& b) {
  b.Operation("ShowUnlock", &GameplayControls::ShowUnlock)
      .Operation("HideUnlock", &GameplayControls::HideUnlock)
      .Operation("OnClickUnlock", &GameplayControls::OnClickUnlock)
      .Operation("OnReleaseUnlock", &GameplayControls::OnReleaseUnlock)
      .Operation("ShowTrap", &GameplayControls::ShowTrap)
      .Operation("HideTrap", &GameplayControls::HideTrap)
      .Operation("OnClickTrap", &GameplayControls::OnClickTrap)
      .Operation("OnClickTraping", &GameplayControls::OnClickTraping)
      .Operation("OnReleaseTraping", &GameplayControls::OnReleaseTraping);
}

}  // namespace nl::game
