// Registers the movement classes (Controls, FirstPersonController, CameraMenu) with the registry, so
// the level can attach them and bind their operations by name.
#pragma once

namespace nl {
class ComponentRegistry;
}

namespace nl::game {

void RegisterMovementModule(ComponentRegistry& registry);

}  // namespace nl::game
