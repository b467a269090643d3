#include "engine/core/ComponentRegistry.h"
#include "game/house/Door.h"
#include "game/run/PlayerManager.h"

namespace nl::game {

void PlayerManager::GenerateSeifoKodas() {}
void PlayerManager::HidePopierelis() {}
void PlayerManager::SetSeifasPosition() {}
void PlayerManager::TruncateSeifoKodas() {}

void PlayerManager::DescribeSafe(ClassBuilder<PlayerManager>& b) {
  b.Operation("GenerateSeifoKodas", &PlayerManager::GenerateSeifoKodas)
      .Operation("HidePopierelis", &PlayerManager::HidePopierelis)
      .Operation("SetSeifasPosition", &PlayerManager::SetSeifasPosition)
      .Operation("TruncateSeifoKodas", &PlayerManager::TruncateSeifoKodas);
}

}  // namespace nl::game
