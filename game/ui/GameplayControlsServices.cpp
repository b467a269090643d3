#include "engine/core/ComponentRegistry.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

void GameplayControls::DescribeServices(ClassBuilder<GameplayControls>& b) {}

}  // namespace nl::game
