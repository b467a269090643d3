#include "game/house/TrapManager.h"

#include "engine/core/ComponentRegistry.h"

namespace nl::game {

void TrapManager::SetupTraps() {}
void TrapManager::SetTrapCount() {}
void TrapManager::AddTrap() {}

void TrapManager::Describe(ClassBuilder<TrapManager>& b) {}

}  // namespace nl::game
