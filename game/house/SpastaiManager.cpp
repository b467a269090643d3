#include "game/house/SpastaiManager.h"

#include "engine/core/ComponentRegistry.h"

namespace nl::game {

void SpastaiManager::ResetSpastai() {}

void SpastaiManager::Describe(ClassBuilder<SpastaiManager>& b) {}

}  // namespace nl::game
