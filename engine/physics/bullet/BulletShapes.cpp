/*
 * Turns a collider's shape description into a Bullet collision shape and a collision object.
 * BuildShape picks a Make helper by kind, links shape, object and proxy together and records what
 * they were built from. ShapeChanged later compares the collider's current values with that record
 * to tell whether a rebuild is due. The proxy owns the shape, the object and the mesh arrays.
 */
#include "engine/physics/bullet/BulletPhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace nl {

namespace {

// Floor for radii and half extents, so a zero size or scale still gives a shape with some
// thickness.
constexpr float kMinExtent = 1e-3f;

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComponent(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

std::unique_ptr<btCollisionShape> MakeBox(const ColliderShape& s, const Vec3& sc) {
  Vec3 half = Abs(Scale(s.size, sc)) * 0.5f;
  half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps the margin inside the box; thin boxes need a thinner one.
  float minHalf = std::min(half.x, std::min(half.y, half.z));
  // The quarter takes over once the thinnest half extent is below 0.16: a box 0.1 thick has half
  // 0.05 and gets 0.0125 instead of 0.04.
  box->setMargin(std::min(0.04f, minHalf * 0.25f));
  return box;
}

std::unique_ptr<btCollisionShape> MakeSphere(const ColliderShape& s, const Vec3& sc) {
  return std::make_unique<btSphereShape>(std::max(s.radius * MaxComponent(sc), kMinExtent));
}

std::unique_ptr<btCollisionShape> MakeCapsule(const ColliderShape& s, const Vec3& sc) {
  int a = std::clamp(s.axis, 0, 2);
  float axisScale = a == 0 ? sc.x : (a == 1 ? sc.y : sc.z);
  float sideScale = a == 0 ? std::max(sc.y, sc.z) : (a == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y));
  float r = std::max(s.radius * sideScale, kMinExtent);
  // height includes the two caps, while Bullet wants only the part between them. Along y at scale
  // (1, 2, 3), radius 0.5 and height 2 give r = 1.5 and 4 - 3 = 1; a capsule shorter than its
  // diameter gets 0 and is in effect a sphere.
  float cylinder = std::max(0.0f, s.height * axisScale - 2 * r);
  if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

// A mesh keeps its scaled vertices (and, as a triangle mesh, its indices) in the proxy, which the
// Bullet shape reads from. A body can only move a convex hull.
std::unique_ptr<btCollisionShape> MakeMesh(ColliderProxy& p, const ColliderShape& s, const WorldPose& pose,
                                           bool onBody) {
  const auto& verts = *s.vertices;
  const auto& tris = *s.triangles;
  bool valid = !verts.empty() && !tris.empty() && tris.size() % 3 == 0;
  for (int i : tris) valid = valid && i >= 0 && static_cast<size_t>(i) < verts.size();
  if (!valid) {
    std::fprintf(stderr,
                 "MeshCollider on \"%s\": \"triangles\" must hold three indices per triangle into "
                 "\"vertices\" (%zu vertices, %zu indices); the collider is left empty\n",
                 p.collider->Object().Path().c_str(), verts.size(), tris.size());
    return std::make_unique<btEmptyShape>();
  }
  // The signed scale is used here, so a negative one mirrors the mesh; the other kinds get
  // absolute values.
  for (const Vec3& v : verts) p.meshVertices.push_back(Scale(v, pose.scale));
  if (s.convex || onBody) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& v : p.meshVertices) hull->addPoint(ToBt(v), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    return hull;
  }
  p.meshIndices = tris;
  // The array stores pointers and strides, not copies, so meshVertices and meshIndices must not
  // grow or move while the shape lives.
  p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(p.meshIndices.size() / 3), p.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(p.meshVertices.size()), &p.meshVertices[0].x, static_cast<int>(sizeof(Vec3)));
  return std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
}

}  // namespace

void BulletPhysicsWorld::BuildShape(ColliderProxy& p, const WorldPose& pose) {
  ColliderShape s = p.collider->Shape();
  Rigidbody* rb = p.entry->GetRigidbody();
  // A character keeps its own dimensions whatever the object's scale, which is why ShapeChanged
  // skips the scale test for it.
  const Vec3 sc = p.character ? Vec3::One() : Abs(pose.scale);
  p.meshArray.reset();
  p.meshVertices.clear();
  p.meshIndices.clear();
  switch (s.kind) {
    case ColliderShape::Kind::Box: p.shape = MakeBox(s, sc); break;
    case ColliderShape::Kind::Sphere: p.shape = MakeSphere(s, sc); break;
    case ColliderShape::Kind::Capsule: p.shape = MakeCapsule(s, sc); break;
    case ColliderShape::Kind::Mesh: p.shape = MakeMesh(p, s, pose, rb != nullptr); break;
  }
  p.shape->setUserPointer(&p);
  p.offset = btTransform::getIdentity();
  p.offset.setOrigin(ToBt(p.character ? s.center : Scale(s.center, pose.scale)));
  p.object = std::make_unique<btCollisionObject>();
  p.object->setCollisionShape(p.shape.get());
  p.object->setUserPointer(&p);
  p.object->setUserIndex(kTagCollider);
  p.builtTrigger = p.collider->isTrigger && !p.character;
  if (p.builtTrigger) p.object->setCollisionFlags(p.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Static, trigger and capsule objects are moved by hand; the solver never needs to wake them.
  p.object->setActivationState(ISLAND_SLEEPING);
  // The mesh pointers are cleared so the record holds no reference to data it does not own; for a
  // mesh, ShapeChanged therefore looks at convex and not at the vertices or triangles.
  p.built = s;
  p.built.vertices = nullptr;
  p.built.triangles = nullptr;
  p.builtScale = pose.scale;
  p.childIndex = -1;
}

bool BulletPhysicsWorld::ShapeChanged(const ColliderProxy& p, const WorldPose& pose) const {
  // This has to match the expression for builtTrigger in BuildShape, or a character marked as a
  // trigger would look changed on every check.
  if ((p.collider->isTrigger && !p.character) != p.builtTrigger) return true;
  if (!p.character && !(pose.scale == p.builtScale)) return true;
  ColliderShape s = p.collider->Shape();
  const ColliderShape& b = p.built;
  if (s.kind != b.kind || !(s.center == b.center)) return true;
  switch (s.kind) {
    case ColliderShape::Kind::Box: return !(s.size == b.size);
    case ColliderShape::Kind::Sphere: return s.radius != b.radius;
    case ColliderShape::Kind::Capsule: return s.radius != b.radius || s.height != b.height || s.axis != b.axis;
    case ColliderShape::Kind::Mesh: return s.convex != b.convex;
  }
  return false;
}


}  // namespace nl
