// Registers the house's component classes (EnemyManager, Door, DoorTrigger) so levels can name them,
// with the settings the level gives and the operations buttons, animations and patches may bind.
#pragma once

namespace nl {
class ComponentRegistry;
}

namespace nl::game {

void RegisterHouseComponents(ComponentRegistry& registry);

}  // namespace nl::game
