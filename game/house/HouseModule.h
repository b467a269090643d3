// The house's classes (the ghost, doors and their triggers), each described next to its code.
#pragma once

namespace nl {
class ComponentRegistry;
}

namespace nl::game {

void RegisterHouseModule(ComponentRegistry& registry);

}  // namespace nl::game
