/*
 * Turns entering and leaving the volume into one Report call, which shows or hides the Hide button
 * and tells the player controller the volume's place. Menu and player are handled separately, so
 * one missing does not stop the other.
 */
#include "game/house/SpintosDoorTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "game/house/ZoneLinks.h"
#include "game/run/PlayerManager.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

void SpintosDoorTrigger::Start() {
  player = ZonePlayer(*this);
  mManager = ZoneMenu(*this);
}

void SpintosDoorTrigger::OnTriggerEnter(Collider&) { Report(true); }
void SpintosDoorTrigger::OnTriggerExit(Collider&) { Report(false); }

void SpintosDoorTrigger::Report(bool entered) {
  if (!mManager) mManager = ZoneMenu(*this);
  if (!player) player = ZonePlayer(*this);
  if (MenuManager* menu = mManager.Get()) {
    if (entered) menu->ShowHide();
    else menu->HideHide();
  }
  // Position and angles are read at each report and passed on leaving too, where entered is false.
  if (PlayerManager* p = player.Get()) p->SetSpintaPosition(entered, ZonePosition(*this), ZoneAngles(*this));
}

void SpintosDoorTrigger::Describe(ClassBuilder<SpintosDoorTrigger>& b) {
  b.Field("player", &SpintosDoorTrigger::player).Field("mManager", &SpintosDoorTrigger::mManager);
}

}  // namespace nl::game
