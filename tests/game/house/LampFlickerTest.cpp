#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/house/LampFlicker.h"

namespace nl::test {
namespace {

using game::LampFlicker;

// Sixty seconds at 60 frames per second.
struct Sampled {
  float low = 1e9f, high = -1e9f;
  int dipped = 0, dark = 0, frames = 0;
};

Sampled Sample(const LampFlicker& f) {
  Sampled s;
  for (int i = 0; i < 3600; ++i) {
    const float v = f.IntensityAt(i / 60.0f);
    s.low = std::min(s.low, v);
    s.high = std::max(s.high, v);
    s.dipped += v < f.intensity * 0.8f;
    s.dark += v < f.intensity * 0.2f;
    ++s.frames;
  }
  return s;
}

TEST(LampFlickerTest, StaysMostlyLitDipsNowAndThenAndNeverLeavesItsRange) {
  LampFlicker f;
  f.intensity = 0.8f;
  f.depth = 0.9f;
  f.rate = 1.2f;
  f.seed = 3;
  const Sampled s = Sample(f);
  EXPECT_GE(s.low, 0.0f);
  EXPECT_LE(s.high, f.intensity);
  EXPECT_GT(s.dipped, s.frames / 50) << "it should visibly flicker within a minute";
  EXPECT_LT(s.dipped, s.frames / 3) << "mostly lit";
  EXPECT_GT(s.dark, 0) << "the odd dark moment";

  // The same seed repeats the pattern; another seed flickers at other times.
  LampFlicker same = f, other = f;
  other.seed = 4;
  int differ = 0;
  for (int i = 0; i < 600; ++i) {
    EXPECT_FLOAT_EQ(same.IntensityAt(i * 0.1f), f.IntensityAt(i * 0.1f));
    differ += std::abs(other.IntensityAt(i * 0.1f) - f.IntensityAt(i * 0.1f)) > 0.1f;
  }
  EXPECT_GT(differ, 10);

  // Depth 0 is a steady lamp; bad settings stay in range.
  f.depth = 0;
  EXPECT_FLOAT_EQ(Sample(f).low, f.intensity);
  f.depth = 5;
  f.rate = -1;
  const Sampled wild = Sample(f);
  EXPECT_GE(wild.low, 0.0f);
  EXPECT_LE(wild.high, f.intensity);
}

}  // namespace
}  // namespace nl::test
