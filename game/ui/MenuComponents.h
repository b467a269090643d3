// Registers the menu's component classes (MenuManager) so levels can name them. Named apart from the
// engine's RegisterUiComponents (the widgets), which an unqualified call would also find.
#pragma once

namespace nl {
class ComponentRegistry;
}

namespace nl::game {

void RegisterMenuComponents(ComponentRegistry& registry);

}  // namespace nl::game
