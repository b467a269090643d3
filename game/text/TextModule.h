// The text classes (GameplayTranslate), each described next to its code.
#pragma once

namespace nl {
class ComponentRegistry;
}

namespace nl::game {

void RegisterTextModule(ComponentRegistry& registry);

}  // namespace nl::game
