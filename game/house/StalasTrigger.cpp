/*
 * Shows or hides the Hide button as the volume is entered or left, then reports its place to the
 * player controller by the route that the object's tag selects. The menu comes first, so the
 * button changes even when no player is found.
 */
#include "game/house/StalasTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/house/ZoneLinks.h"
#include "game/run/PlayerManager.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

void StalasTrigger::Start() {
  player = ZonePlayer(*this);
  mManager = ZoneMenu(*this);
}

void StalasTrigger::OnTriggerEnter(Collider&) { Report(true); }
void StalasTrigger::OnTriggerExit(Collider&) { Report(false); }

// The place is read at each report, so a moved volume offers where it stands now.
void StalasTrigger::Report(bool entered) {
  // Start may have found nothing; an empty reference is looked up again at each report.
  if (!mManager) mManager = ZoneMenu(*this);
  if (!player) player = ZonePlayer(*this);
  if (MenuManager* menu = mManager.Get()) {
    if (entered) menu->ShowHide();
    else menu->HideHide();
  }
  PlayerManager* p = player.Get();
  if (!p) return;
  const std::string& tag = Object().Tag();
  // Tags "lova" and "stalas" share one call and "vonia" has its own; with another tag the player
  // controller is told nothing.
  if (tag == "lova" || tag == "stalas") p->SetStalasPosition(entered, ZonePosition(*this), ZoneAngles(*this));
  else if (tag == "vonia") p->SetVoniaPosition(entered, ZonePosition(*this), ZoneAngles(*this));
}

void StalasTrigger::Describe(ClassBuilder<StalasTrigger>& b) {
  b.Field("player", &StalasTrigger::player).Field("mManager", &StalasTrigger::mManager);
}

}  // namespace nl::game
