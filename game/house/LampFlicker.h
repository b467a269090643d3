// A failing bulb: varies the intensity of the Light on its object, mostly steady near `intensity`, with
// short dips and the odd dark moment, so a few rooms of the house never quite settle. The pattern is a
// function of the clock and `seed` alone, so a replayed run flickers the same way. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class LampFlicker : public ComponentOf<LampFlicker> {
 public:
  static void Describe(ClassBuilder<LampFlicker>& b);

  float intensity = 1.0f;  // the steady brightness
  float depth = 0.6f;      // how far a dip falls, 0..1 of `intensity`
  float rate = 1.0f;       // dips per second, on average
  int seed = 0;            // lamps with different seeds flicker apart

  void Update() override;

  // The intensity at `time` seconds; never negative, never above `intensity`.
  float IntensityAt(float time) const;
};

}  // namespace nl::game
