/*
 * Registers a collider with the scene's physics world while it is enabled, and converts its shape
 * into world triangles for callers that need plain geometry. link_.owner tells whether there is a
 * world to leave, so disabling or destroying an unregistered collider does nothing. Triangles are
 * appended, with indices offset past the vertices already in the list.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace nl {

Rigidbody* Collider::AttachedRigidbody() const {
  Rigidbody* rb = Object().GetComponent<Rigidbody>();
  return rb && rb->Enabled() ? rb : nullptr;
}

void Collider::FieldsChanged() {
  if (ObjectWatcher* w = Object().Watcher()) w->ObjectChanged(Object());
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = GetScene().Get<PhysicsWorld>()) w->Register(*this);
}

void Collider::OnDisable() {
  if (link_.owner) link_.owner->Unregister(*this, true);
}

// Covers destruction while still registered; false suppresses the trigger leave reports that
// OnDisable asks for.
Collider::~Collider() {
  if (link_.owner) link_.owner->Unregister(*this, false);
}

namespace {

// `c` is the local centre and `h` the half extents. Corner 5 is binary 101, so it lies at +x, -y,
// +z.
void AddBox(const Mat4& m, const Vec3& c, const Vec3& h, std::vector<Vec3>& v, std::vector<int>& t) {
  const int base = static_cast<int>(v.size());
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)};
    v.push_back(m.TransformPoint(corner));
  }
  // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z; each face is listed counter-clockwise from outside.
  static const int kFaces[6][4] = {
      {1, 3, 7, 5},  // +x
      {0, 4, 6, 2},  // -x
      {2, 6, 7, 3},  // +y
      {0, 1, 5, 4},  // -y
      {4, 5, 7, 6},  // +z
      {0, 2, 3, 1},  // -z
  };
  for (auto& f : kFaces) {
    // Splits each quad along the diagonal from its first to its third corner, keeping the winding.
    t.insert(t.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
  }
}

}  // namespace

void Collider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& triangles) const {
  const Mat4 m = GetTransform().LocalToWorld();
  const ColliderShape s = Shape();
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      AddBox(m, s.center, s.size * 0.5f, vertices, triangles);
      break;
    case ColliderShape::Kind::Sphere:
      AddBox(m, s.center, Vec3{s.radius, s.radius, s.radius}, vertices, triangles);
      break;
    case ColliderShape::Kind::Capsule: {
      Vec3 h{s.radius, s.radius, s.radius};
      // A capsule becomes its enclosing box. Height 2 with radius 0.5 gives a half length of 1;
      // height 0.6 would give 0.3, so the radius 0.5 wins.
      float half = std::max(s.height * 0.5f, s.radius);
      (s.axis == 0 ? h.x : (s.axis == 2 ? h.z : h.y)) = half;
      AddBox(m, s.center, h, vertices, triangles);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      if (!s.vertices || !s.triangles || s.triangles->size() % 3 != 0) break;
      // All indices are checked before anything is appended, so a bad mesh adds nothing to the
      // shared lists.
      for (int i : *s.triangles)
        if (i < 0 || static_cast<size_t>(i) >= s.vertices->size()) return;
      const int base = static_cast<int>(vertices.size());
      for (const Vec3& p : *s.vertices) vertices.push_back(m.TransformPoint(p + s.center));
      for (int i : *s.triangles) triangles.push_back(base + i);
      break;
    }
  }
}

}  // namespace nl
