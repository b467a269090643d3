// Registers every game component class with the engine's registry, so levels can name them.
#pragma once

namespace nl {
class ComponentRegistry;
}

namespace nl::game {

void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace nl::game
