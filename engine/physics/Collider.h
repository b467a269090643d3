// Base of every collider component: a solid or trigger volume on its object's layer, placed at the
// object's pose plus `center` (local, scaled with the object). The physics world picks colliders up
// when they are enabled and drops them (with trigger leave reports) when they are disabled or destroyed.
// Which shape a collider has is told to the backend as a plain ColliderShape, so no physics library
// header reaches game code. Fields may be changed at run time; the world applies them before the next
// physics step. On an object with a Rigidbody, a mover registration or a CharacterController that
// happens by itself; on any other (static) object call FieldsChanged() after the change: the world
// looks at a static object only when told (a move, a layer change, this call), so the thousands of
// walls and shelves cost nothing per step. Main thread only.
#pragma once

#include <vector>

#include "engine/core/BackendLink.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;  // backend state, owned by the physics world

// How the navigation mesh treats a collider's geometry at build time.
enum class NavArea {
  None,      // ignored (doors, props the ghost walks through, triggers)
  Walkable,  // floors, stairs, ramps: surfaces within the slope limit become walkable
  Obstacle,  // walls and furniture: they block and nothing on them is walkable
};

// A collider's geometry in its object's local space, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center{};            // local offset, metres
  Vec3 size{1, 1, 1};       // box: full edge lengths
  float radius = 0.5f;      // sphere, capsule
  float height = 2.0f;      // capsule: full height including both caps
  int axis = 1;             // capsule: 0 = x, 1 = y, 2 = z
  const std::vector<Vec3>* vertices = nullptr;  // mesh: [(x, y, z)]
  const std::vector<int>* triangles = nullptr;  // mesh: three vertex indices per triangle
  bool convex = false;      // mesh: use its convex hull (required on rigid bodies)
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};  // local offset of the shape, metres
  NavArea navArea = NavArea::None;

  virtual ColliderShape Shape() const = 0;

  // The enabled Rigidbody on the same object, if any.
  Rigidbody* AttachedRigidbody() const;
  // World-space triangles of the shape (boxes exactly, spheres and capsules as coarse hulls), appended
  // to `vertices` / `triangles` with outward (counter-clockwise) winding. Used to build the navmesh.
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& triangles) const;

  // Tells the physics world that a field of this collider changed (see above).
  void FieldsChanged();

  void OnEnable() override;
  void OnDisable() override;
  ~Collider() override;

  // Backend bookkeeping (engine/core/BackendLink.h); not for game code.
  BackendLink<ColliderProxy, PhysicsWorld> link_;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;
};

template <class T>
class ColliderOf : public Collider {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
  uint8_t DeclaredHooks() const override { return DeclaredHooksOf<T>(*this); }
};

}  // namespace nl
