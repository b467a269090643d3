/*
 * Offers the safe's door to the player controller and shows the Open button while something stands
 * in the zone, as long as the zone is active. Both handlers call Link first, so a reference that
 * was still empty at the start gets another try.
 */
#include "game/house/SeifasTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/common/SceneAccess.h"
#include "game/house/Door.h"
#include "game/house/ZoneLinks.h"
#include "game/run/PlayerManager.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

void SeifasTrigger::Link() {
  // Only empty references are looked up, so one that is already set stays.
  if (!seifasRef) seifasRef = ComponentOn<Door>(GetScene().Find("SeifoDureles"));
  if (!player) player = ZonePlayer(*this);
  if (!mManager) mManager = ZoneMenu(*this);
}

void SeifasTrigger::Start() { Link(); }

void SeifasTrigger::OnTriggerEnter(Collider&) {
  if (!active) return;
  Link();
  if (MenuManager* menu = mManager.Get()) menu->ShowOpen();
  // If the door was not found this passes null, the same value the exit handler uses to withdraw
  // the offer.
  if (PlayerManager* p = player.Get()) p->SetSeifoRef(seifasRef.Get());
}

void SeifasTrigger::OnTriggerExit(Collider&) {
  if (!active) return;
  Link();
  if (MenuManager* menu = mManager.Get()) menu->HideOpen();
  if (PlayerManager* p = player.Get()) p->SetSeifoRef(nullptr);
}

void SeifasTrigger::Describe(ClassBuilder<SeifasTrigger>& b) {
  b.Field("active", &SeifasTrigger::active)
      .Field("seifasRef", &SeifasTrigger::seifasRef)
      .Field("player", &SeifasTrigger::player)
      .Field("mManager", &SeifasTrigger::mManager);
}

}  // namespace nl::game
