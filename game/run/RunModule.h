// The run's classes (PlayerManager, CompleteTextAnimation), each described next to its code.
#pragma once

namespace nl {
class ComponentRegistry;
}

namespace nl::game {

void RegisterRunModule(ComponentRegistry& registry);

}  // namespace nl::game
