// An axis-aligned box in its object's space: `size` full edge lengths around `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace nl {

class BoxCollider : public ColliderOf<BoxCollider> {
 public:
  Vec3 size{1, 1, 1};  // metres, before the object's scale

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
  }
};

}  // namespace nl
