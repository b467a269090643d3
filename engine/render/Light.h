// A light on its object: directional (the moon through the windows; shines along the object's forward,
// +z) or point (a lamp; from the object's position, fading to nothing at `range`). The brightest enabled
// directional light is the sun of the frame and the only one that casts shadows; the nearest point
// lights to each camera light it, up to the quality preset's count.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

enum class LightType { Directional, Point };

class Light : public ComponentOf<Light> {
 public:
  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;  // multiplier of colour, usually 0..2
  float range = 6.0f;      // point lights: metres
  bool shadows = false;    // directional lights: casts shadows when the quality preset has them

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace nl
