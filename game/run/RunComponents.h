// Registers the run's component classes (PlayerManager, GameplayControls) so levels can name them, their
// settings and the operations buttons bind.
#pragma once

namespace nl {
class ComponentRegistry;
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class GameplayControls;
class PlayerManager;

void RegisterRunComponents(ComponentRegistry& registry);

// Each screen's handlers of GameplayControls are described next to their code.
void DescribeRunHandlers(ClassBuilder<GameplayControls>& b);
void DescribeQualityHandlers(ClassBuilder<GameplayControls>& b);
void DescribeEndHandlers(ClassBuilder<GameplayControls>& b);
// The end of a run: PlayerManager's operations, and CompleteTextAnimation.
void DescribeEndOperations(ClassBuilder<PlayerManager>& b);
void RegisterEndComponents(ComponentRegistry& registry);

}  // namespace nl::game
