// Bloom on one camera: bright parts of that camera's image bleed light around them. Lives on the
// camera's object; enabled or disabled as the game's quality setting wants.
#pragma once

#include "engine/core/Component.h"

namespace nl {

class BloomEffect : public ComponentOf<BloomEffect> {
 public:
  float threshold = 0.7f;  // brightness (0..1) from which pixels glow
  float intensity = 1.0f;  // strength of the glow added back
  int iterations = 2;      // blur passes, 1..4: wider and softer with more
};

}  // namespace nl
