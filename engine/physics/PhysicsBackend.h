// What PhysicsWorld asks of a physics library: keep the scene's colliders, bodies and capsules, step the
// simulation and report trigger overlaps, answer queries, and hold each body's state. Bullet
// (engine/physics/bullet/) is the one there is; InstallPhysics (engine/physics/PhysicsModule.h) picks it.
// Owned by the PhysicsWorld; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace nl {

class CharacterController;
class Collider;
class Rigidbody;
class SceneObject;

struct PhysicsRayHit {
  Collider* collider = nullptr;
  Vec3 point, normal;  // world; the normal unit
  float distance = 0;  // metres from the origin
};

class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;

  // Components join while enabled; `report` sends the trigger leaves of an overlap that ends here.
  virtual void Register(Collider& c) = 0;
  virtual void Unregister(Collider& c, bool report) = 0;
  virtual void Register(Rigidbody& rb) = 0;
  virtual void Unregister(Rigidbody& rb) = 0;
  virtual void AddMover(SceneObject& o) = 0;
  virtual void RemoveMover(SceneObject& o) = 0;
  virtual void DetachAll() = 0;  // the scene is shutting down: forget every component without callbacks

  virtual void Step(float dt) = 0;  // seconds
  virtual void SyncDirty() = 0;     // applies what changed since the last step, before queries

  // `unitDir` has length 1; false when nothing is hit within `maxDistance`.
  virtual bool Raycast(const Vec3& origin, const Vec3& unitDir, float maxDistance, int mask, bool hitTriggers,
                       PhysicsRayHit& out) = 0;
  virtual void OverlapSphere(const Vec3& centre, float radius, int mask, bool hitTriggers,
                             std::vector<Collider*>& out) = 0;
  virtual uint32_t MoveCharacter(CharacterController& cc, const Vec3& displacement, Vec3& velocity) = 0;

  virtual Vec3 Gravity() const = 0;
  virtual void SetGravity(const Vec3& g) = 0;
  virtual void SetLayerCollision(int a, int b, bool collide) = 0;
  virtual bool LayersCollide(int a, int b) const = 0;  // a and b in 0..31

  // Body state for Rigidbody.
  virtual Vec3 BodyVelocity(const Rigidbody& rb) const = 0;
  virtual void SetBodyVelocity(Rigidbody& rb, const Vec3& v) = 0;
  virtual Vec3 BodyAngularVelocity(const Rigidbody& rb) const = 0;
  virtual void SetBodyAngularVelocity(Rigidbody& rb, const Vec3& w) = 0;
  virtual void AddBodyForce(Rigidbody& rb, const Vec3& force, const Vec3* worldPoint, int mode) = 0;
  virtual bool BodySleeping(const Rigidbody& rb) const = 0;
  virtual void WakeBody(Rigidbody& rb) = 0;
};

}  // namespace nl
