#include "engine/core/ComponentRegistry.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

void GameplayControls::ShowPopierelis() {}
void GameplayControls::ShowSeifasCode() {}

void GameplayControls::DescribeKeypad(ClassBuilder<GameplayControls>& b) {}

}  // namespace nl::game
