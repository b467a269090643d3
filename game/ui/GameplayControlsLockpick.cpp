#include "engine/core/ComponentRegistry.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

void GameplayControls::ShowUnlock() {}

void GameplayControls::DescribeLockpick(ClassBuilder<GameplayControls>& b) {}

}  // namespace nl::game
