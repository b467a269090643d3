// Registers the text library's component classes with the engine's registry.
#pragma once

namespace nl {
class ComponentRegistry;
}

namespace nl::game {

void RegisterTextComponents(ComponentRegistry& registry);

}  // namespace nl::game
