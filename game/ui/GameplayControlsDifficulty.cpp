#include "engine/core/ComponentRegistry.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

void GameplayControls::DescribeDifficulty(ClassBuilder<GameplayControls>& b) {}

}  // namespace nl::game
