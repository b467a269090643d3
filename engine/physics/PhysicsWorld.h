// The physics subsystem of a scene: the world that colliders, rigid bodies and character capsules join
// while enabled, the ray and sphere queries the game makes, and the trigger volumes. Each physics step
// it applies what the game changed (poses moved by transforms, fields, layers), simulates, writes
// simulated poses back to the objects, then reports trigger enter and leave to the components of both
// objects, once per overlap, in a stable order. Objects that enter triggers are those with a Rigidbody,
// a CharacterController, or a mover registered by another system (navigation agents).
//
// Queries see the colliders as of the last physics step (plus colliders enabled since). Layer masks
// have bit n set for layer n; objects on layers outside the mask are ignored entirely. Whether queries
// meet trigger volumes is a setting, off by default. Owned by the Scene; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectHandle.h"
#include "engine/core/Subsystem.h"

namespace nl {

class CharacterController;
class PhysicsBackend;
class Collider;
class Rigidbody;
class Scene;
class SceneObject;

constexpr int kAllLayers = -1;

struct RayHit {
  SceneObject* object = nullptr;  // the hit collider's object
  Collider* collider = nullptr;
  Vec3 point{};                   // world, metres
  Vec3 normal{};                  // world, unit, facing the ray's origin side
  float distance = 0;             // from the origin, metres
};

class PhysicsWorld : public Subsystem {
 public:
  // The backend is made once the world exists, since it hands the world to the components it keeps.
  using BackendFactory = std::function<std::unique_ptr<PhysicsBackend>(Scene&, PhysicsWorld&)>;
  PhysicsWorld(Scene& scene, const BackendFactory& makeBackend);
  ~PhysicsWorld() override;

  // The nearest hit within `maxDistance` (inclusive) along `direction` (need not be unit). A ray that
  // starts inside a convex collider does not hit that collider.
  std::optional<RayHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                int layerMask = kAllLayers) const;
  // Every collider that overlaps the sphere, each once, in the order the broadphase meets them.
  std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, int layerMask = kAllLayers) const;
  // The same into a caller's buffer (cleared first), for per-frame use without allocation.
  void OverlapSphere(const Vec3& centre, float radius, int layerMask, std::vector<Collider*>& out) const;

  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
  Vec3 Gravity() const;  // metres / s^2, default (0, -9.81, 0)
  void SetGravity(const Vec3& g);
  // Solid colliders on layers a and b pass through each other (capsules included), and a trigger volume
  // on one of them does not report what enters from the other; queries unaffected.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  // One row of the matrix: layer `layer` meets exactly the layers whose bit is set in `meets` (both ways).
  void SetLayerCollisionMask(int layer, uint32_t meets);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Lets another system make an object count as entering triggers (a navigation agent does). Counted:
  // each Add needs a Remove.
  void AddTriggerMover(SceneObject& object);
  void RemoveTriggerMover(SceneObject& object);

  // Number of physics steps simulated so far.
  uint64_t StepCount() const { return steps_; }

  // Subsystem hooks.
  void OnLevelLoaded(Scene& scene) override;
  void OnPhysicsStep(Scene& scene, float dt) override;
  void OnShutdown(Scene& scene) override;

  // Called by the components; not for game code.
  void Register(Collider& c);
  void Unregister(Collider& c, bool report);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  uint32_t MoveCharacter(CharacterController& cc, const Vec3& displacement, Vec3& velocity);

  // The library backend, for benchmarks and backend tests that compare against the bare library.
  PhysicsBackend& Backend() const { return *impl_; }
  Scene& GetScene() const { return scene_; }

 private:
  Scene& scene_;
  std::unique_ptr<PhysicsBackend> impl_;
  bool queriesHitTriggers_ = false;
  uint64_t steps_ = 0;
};

}  // namespace nl
