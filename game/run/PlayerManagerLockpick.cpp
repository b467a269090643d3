#include "engine/core/ComponentRegistry.h"
#include "game/house/Door.h"
#include "game/run/PlayerManager.h"

namespace nl::game {

void PlayerManager::LockpickStep() {}

void PlayerManager::DescribeLockpick(ClassBuilder<PlayerManager>& b) {}

}  // namespace nl::game
