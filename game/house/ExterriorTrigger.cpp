/*
 * Passes each entry on without looking at the collider; without a ghost nothing happens.
 */
#include "game/house/ExterriorTrigger.h"

#include "game/house/EnemyManager.h"
#include "game/house/ZoneLinks.h"

namespace nl::game {

void ExterriorTrigger::OnTriggerEnter(Collider&) {
  if (EnemyManager* ghost = ZoneGhost(*this)) ghost->SetExterior();
}

}  // namespace nl::game
