// Setting up navigation for a scene: the component classes for the level (NavMeshAgent,
// NavMeshSettings) and the NavMesh with its Recast/Detour backend.
#pragma once

#include "engine/nav/NavMesh.h"

namespace nl {

class ComponentRegistry;
class Scene;

void RegisterNavComponents(ComponentRegistry& registry);

// Adds a NavMesh to the scene (once).
NavMesh& InstallNavigation(Scene& scene);

}  // namespace nl
