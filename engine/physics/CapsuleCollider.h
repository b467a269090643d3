// A capsule along one local axis: `height` is the full length including both caps; a height below
// twice the radius makes a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace nl {

class CapsuleCollider : public ColliderOf<CapsuleCollider> {
 public:
  float radius = 0.5f;  // metres
  float height = 2.0f;  // metres, caps included
  int direction = 1;    // 0 = x, 1 = y, 2 = z

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = direction;
    return s;
  }
};

}  // namespace nl
