// A triangle mesh given in the level, in its object's local space: static level geometry such as
// ramps, odd-shaped floors and walls. On an object with a Rigidbody only its convex hull is used
// (set `convex`). Both lists are read when the collider is enabled; change them, then disable and
// enable the collider to rebuild it.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace nl {

class MeshCollider : public ColliderOf<MeshCollider> {
 public:
  std::vector<Vec3> vertices;  // [(x, y, z)] local, metres
  std::vector<int> triangles;  // three indices into `vertices` per triangle, counter-clockwise outside
  bool convex = false;

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = center;
    s.vertices = &vertices;
    s.triangles = &triangles;
    s.convex = convex;
    return s;
  }
};

}  // namespace nl
