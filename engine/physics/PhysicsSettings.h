// Level-wide physics settings, on any one object of a level: gravity, whether ray and sphere queries
// meet trigger volumes, and which pairs of layers pass through each other. Applied when it awakes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

class PhysicsSettings : public ComponentOf<PhysicsSettings> {
 public:
  Vec3 gravity{0, -9.81f, 0};       // metres / s^2
  bool queriesHitTriggers = false;
  std::vector<Vec2> ignoreLayerCollisions;  // [(layer a, layer b)]: solids on a and b do not collide

  void Awake() override;
};

}  // namespace nl
