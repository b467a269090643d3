// A sphere of `radius` around `center`; a non-uniform object scale uses its largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace nl {

class SphereCollider : public ColliderOf<SphereCollider> {
 public:
  float radius = 0.5f;  // metres

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
  }
};

}  // namespace nl
