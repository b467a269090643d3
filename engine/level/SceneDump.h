// Writes every object of a scene as JSON (path, name, tag, layer, active, world position and rotation,
// and each component with its enabled flag and registered fields), so a run can be inspected from outside.
#pragma once

#include <nlohmann/json.hpp>

namespace nl {

class Scene;
class ComponentRegistry;

nlohmann::json DumpScene(const Scene& scene, const ComponentRegistry& registry);

}  // namespace nl
