// The menu and screen classes (MenuManager, GameplayControls), each described next to its code.
#pragma once

namespace nl {
class ComponentRegistry;
}

namespace nl::game {

void RegisterUiModule(ComponentRegistry& registry);

}  // namespace nl::game
