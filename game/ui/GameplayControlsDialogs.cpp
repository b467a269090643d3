#include "engine/core/ComponentRegistry.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

void GameplayControls::DescribeDialogs(ClassBuilder<GameplayControls>& b) {}

}  // namespace nl::game
