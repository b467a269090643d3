// The sound captions' classes.
#pragma once

namespace nl {
class ComponentRegistry;
}

namespace nl::game {

void RegisterCaptionsModule(ComponentRegistry& registry);

}  // namespace nl::game
