// Level-wide physics settings, on any one object of a level: gravity, whether ray and sphere queries
// meet trigger volumes, and the layer collision matrix (which layers meet, for solids and for what a
// trigger volume reports). Applied when it awakes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

class PhysicsWorld;

class PhysicsSettings : public ComponentOf<PhysicsSettings> {
 public:
  Vec3 gravity{0, -9.81f, 0};       // metres / s^2
  bool queriesHitTriggers = false;
  std::vector<Vec2> ignoreLayerCollisions;  // [(layer a, layer b)]: solids on a and b do not collide
  // [[layer, met layer, ...]]: rows of the collision matrix; the first layer meets only those listed
  // after it (solids and trigger volumes alike). Applied before ignoreLayerCollisions.
  std::vector<std::vector<int>> layerCollisions;

  void Awake() override;

 private:
  void ApplyLayerRows(PhysicsWorld& w) const;
};

}  // namespace nl
