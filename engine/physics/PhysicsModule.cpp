/*
 * Describes the physics components to the registry, field by field, and creates the scene's
 * physics world on request. Collider types and the character capsule also get a check that
 * estimates how far the shape reaches from the origin and reports a FieldError when it is
 * malformed or too far out. InstallPhysics is the place where the Bullet backend is chosen,
 * through a factory handed to PhysicsWorld.
 */
#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/LevelBounds.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/bullet/BulletPhysicsWorld.h"

namespace nl {

namespace {

// Formats with %g for error texts, so 2.5 stays "2.5" and 100 has no trailing zeros.
std::string Metres(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// A shape of a level must have no negative size and lie inside the level's bounds, however its
// object is turned: anything else reaches Bullet and the navigation builder as nonsense.
std::optional<FieldError> CheckInLevel(const Collider& c) {
  // From here the shape is reduced to a local midpoint and half extents, which one bounds test
  // below can handle for every kind.
  const ColliderShape s = c.Shape();
  Vec3 mid = s.center, half;
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      // The negated form also refuses NaN, which a plain "less than 0" test would let through.
      if (!(s.size.x >= 0 && s.size.y >= 0 && s.size.z >= 0))
        return FieldError{"/size", "sizes of at least 0", "[" + Metres(s.size.x) + "," + Metres(s.size.y) + "," + Metres(s.size.z) + "]"};
      half = s.size * 0.5f;
      break;
    case ColliderShape::Kind::Sphere:
      if (!(s.radius >= 0)) return FieldError{"/radius", "a radius of at least 0", Metres(s.radius)};
      half = {s.radius, s.radius, s.radius};
      break;
    case ColliderShape::Kind::Capsule: {
      if (!(s.radius >= 0)) return FieldError{"/radius", "a radius of at least 0", Metres(s.radius)};
      if (!(s.height >= 0)) return FieldError{"/height", "a height of at least 0", Metres(s.height)};
      // Uses the longer reach on all three axes, so the capsule's direction needs no handling.
      // Height 2 and radius 0.5 give half extents of 1 each way, more than the capsule fills.
      float r = std::max(s.radius, s.height * 0.5f);
      half = {r, r, r};
      break;
    }
    case ColliderShape::Kind::Mesh: {
      // A mesh without vertices has no extent to measure, so it passes.
      if (!s.vertices || s.vertices->empty()) return std::nullopt;
      Vec3 lo = (*s.vertices)[0], hi = lo;
      for (const Vec3& v : *s.vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
      }
      // Vertices are relative to `center`, so the middle of their box is added to it. Vertices
      // spanning (0,0,0) to (4,2,0) shift the midpoint by (2,1,0) and give half extents (2,1,0).
      mid = mid + (lo + hi) * 0.5f;
      half = (hi - lo) * 0.5f;
      break;
    }
  }
  const Transform& t = c.Object().GetTransform();
  const Vec3 scale = t.LossyScale();
  // A mirrored object has negative scale; the absolute value keeps the extents positive.
  const Vec3 scaled{half.x * std::fabs(scale.x), half.y * std::fabs(scale.y), half.z * std::fabs(scale.z)};
  // The half diagonal: extents (3,4,0) give 5, and no turn about the midpoint can carry a corner
  // farther.
  const float reach = scaled.Length();  // covers every rotation
  const Vec3 p = t.TransformPoint(mid);
  // Takes the worst axis and adds the full reach: a midpoint at (10,0,-30) with reach 5 gives 35.
  // This errs on the large side, so a shape close to the limit can be refused although it would
  // just fit.
  const float far = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}) + reach;
  if (!(far <= kLevelHalfExtent))
    return FieldError{"", "a shape within the level's bounds (" + Metres(kLevelHalfExtent) + " m from the origin on each axis)",
                      "one reaching " + Metres(far) + " m"};
  return std::nullopt;
}

// Shared by the collider types that expose all the base fields. &Collider::isTrigger is a member
// pointer of Collider, so the casts turn such pointers into members of T, matching the builder's
// type.
template <class T>
void ColliderFields(ClassBuilder<T>& b) {
  b.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
  b.Field("center", static_cast<Vec3 T::*>(&Collider::center));
  b.EnumField("navArea", static_cast<NavArea T::*>(&Collider::navArea),
              {{"none", NavArea::None}, {"walkable", NavArea::Walkable}, {"obstacle", NavArea::Obstacle}});
  // The check runs on the whole component, because reach depends on several fields together with
  // the object's transform.
  b.Check([](const T& c) { return CheckInLevel(c); });
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& reg) {
  reg.Register<BoxCollider>("BoxCollider", [](ClassBuilder<BoxCollider>& b) {
    ColliderFields(b);
    b.Field("size", &BoxCollider::size);
  });
  reg.Register<SphereCollider>("SphereCollider", [](ClassBuilder<SphereCollider>& b) {
    ColliderFields(b);
    b.Field("radius", &SphereCollider::radius);
  });
  reg.Register<CapsuleCollider>("CapsuleCollider", [](ClassBuilder<CapsuleCollider>& b) {
    ColliderFields(b);
    b.Field("radius", &CapsuleCollider::radius);
    b.Field("height", &CapsuleCollider::height);
    b.Field("direction", &CapsuleCollider::direction);
  });
  reg.Register<MeshCollider>("MeshCollider", [](ClassBuilder<MeshCollider>& b) {
    ColliderFields(b);
    b.Field("vertices", &MeshCollider::vertices);
    b.Field("triangles", &MeshCollider::triangles);
    b.Field("convex", &MeshCollider::convex);
  });
  // Does not use ColliderFields: only `center` is exposed from the base, so isTrigger and navArea
  // keep their defaults of false and None. The bounds check still applies, through the capsule
  // that Shape() returns.
  reg.Register<CharacterController>("CharacterController", [](ClassBuilder<CharacterController>& b) {
    b.Field("center", static_cast<Vec3 CharacterController::*>(&Collider::center));
    b.Check([](const CharacterController& c) { return CheckInLevel(c); });
    b.Field("height", &CharacterController::height);
    b.Field("radius", &CharacterController::radius);
    b.Field("stepOffset", &CharacterController::stepOffset);
    b.Field("slopeLimit", &CharacterController::slopeLimit);
    b.Field("skinWidth", &CharacterController::skinWidth);
  });
  reg.Register<Rigidbody>("Rigidbody", [](ClassBuilder<Rigidbody>& b) {
    b.Field("mass", &Rigidbody::mass);
    b.Field("useGravity", &Rigidbody::useGravity);
    b.Field("isKinematic", &Rigidbody::isKinematic);
    b.Field("drag", &Rigidbody::drag);
    b.Field("angularDrag", &Rigidbody::angularDrag);
  });
  reg.Register<PhysicsSettings>("PhysicsSettings", [](ClassBuilder<PhysicsSettings>& b) {
    b.Field("gravity", &PhysicsSettings::gravity);
    b.Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
    b.Field("ignoreLayerCollisions", &PhysicsSettings::ignoreLayerCollisions);
    b.Field("layerCollisions", &PhysicsSettings::layerCollisions);
  });
}

// Can be called repeatedly: a scene that already has a physics world gets that one back. Otherwise
// ownership passes to the scene, and the returned reference is valid only as long as the scene
// keeps the subsystem.
PhysicsWorld& InstallPhysics(Scene& scene) {
  if (PhysicsWorld* w = scene.Get<PhysicsWorld>()) return *w;
  // The world receives a factory instead of a finished backend, because the backend's constructor
  // needs a reference to the world itself.
  auto world = std::make_unique<PhysicsWorld>(scene, [](Scene& s, PhysicsWorld& front) {
    return std::make_unique<BulletPhysicsWorld>(s, front);
  });
  return static_cast<PhysicsWorld&>(scene.AddSubsystem(std::move(world)));
}

}  // namespace nl
