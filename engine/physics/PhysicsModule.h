// Setting up physics for a scene: the component classes for the level (colliders, Rigidbody,
// CharacterController, PhysicsSettings) and the PhysicsWorld on Bullet.
#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace nl {

class ComponentRegistry;
class Scene;

void RegisterPhysicsComponents(ComponentRegistry& registry);

// Adds a PhysicsWorld to the scene (once); colliders enabled before it are picked up at level load.
PhysicsWorld& InstallPhysics(Scene& scene);

}  // namespace nl
