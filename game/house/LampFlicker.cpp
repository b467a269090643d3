#include "game/house/LampFlicker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"

namespace nl::game {

namespace {

// A repeatable 0..1 value per whole step and seed.
float Hash(int64_t step, int seed) {
  uint64_t x = static_cast<uint64_t>(step) * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(seed) + 0x632BE59BD9B4E019ull);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

float LampFlicker::IntensityAt(float time) const {
  const float r = std::max(rate, 0.01f);
  const float d = std::clamp(depth, 0.0f, 1.0f);
  // time in slots of 1/(4 r) seconds; about one slot in four dips
  const float slot = time * r * 4.0f;
  const auto step = static_cast<int64_t>(std::floor(slot));
  const float h = Hash(step, seed);
  float k = 1.0f;
  if (h < 0.25f) {
    // a dip: how deep follows the hash, rare ones go nearly dark
    const float fall = h < 0.03f ? 1.0f : 0.35f + h * 2.6f;
    const float phase = slot - static_cast<float>(step);
    k = 1.0f - d * std::min(fall, 1.0f) * std::sin(phase * 3.14159265f);
  } else {
    // a slight hum between dips
    k = 1.0f - 0.06f * d * (0.5f + 0.5f * std::sin(time * 37.0f + static_cast<float>(seed)));
  }
  return std::max(0.0f, intensity * k);
}

void LampFlicker::Update() {
  if (Light* light = Object().GetComponent<Light>()) light->intensity = IntensityAt(GetScene().GetClock().Now());
}

void LampFlicker::Describe(ClassBuilder<LampFlicker>& b) {
  b.Field("intensity", &LampFlicker::intensity)
      .Field("depth", &LampFlicker::depth)
      .Field("rate", &LampFlicker::rate)
      .Field("seed", &LampFlicker::seed);
}

}  // namespace nl::game
