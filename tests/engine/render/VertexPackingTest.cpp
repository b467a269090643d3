/*
 * Pins the exact bits produced when vertex data is packed into half floats and ten-bit normals.
 * Half floats are compared with known patterns, while normals are also unpacked again and held to
 * the rounding error.
 */
#include "engine/render/VertexPacking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nl {
namespace {

TEST(VertexPacking, HalfFloatsRoundAsIeeeDoes) {
  const float inf = std::numeric_limits<float>::infinity();
  // The cases sit on the edges of the format. 65519 still rounds down to the largest finite half,
  // 65504, while 65520 is the midpoint to the next step and becomes infinity. At the small end
  // 2^-25 is a tie between zero and the smallest subnormal and goes to the even zero; anything
  // above it rounds up.
  const struct {
    float value;
    uint16_t half;
  } cases[] = {
      {0.0f, 0x0000},          {-0.0f, 0x8000},        {1.0f, 0x3c00},          {-2.0f, 0xc000},
      {3.2f, 0x4266},          {0.056f, 0x2b2b},       {65504.0f, 0x7bff},      {65519.0f, 0x7bff},
      {65520.0f, 0x7c00},      {1e9f, 0x7c00},         {inf, 0x7c00},           {-inf, 0xfc00},
      {0x1p-14f, 0x0400},      {0x1p-24f, 0x0001},     {0x1p-25f, 0x0000},      {0x1.8p-25f, 0x0001},
      {0x1.8p-24f, 0x0002},    {0x1.0p-13f, 0x0800},   {1.0f + 0x1p-11f, 0x3c00},  // a tie: to even
      {1.0f + 0x1.8p-11f, 0x3c01}, {1.0f + 0x3p-11f, 0x3c02},                        // above a tie; a tie up
  };
  for (const auto& c : cases) EXPECT_EQ(HalfFloat(c.value), c.half) << c.value;
  const uint16_t nan = HalfFloat(std::numeric_limits<float>::quiet_NaN());
  // A NaN has all exponent bits set and a nonzero mantissa; with a zero mantissa it would read as
  // infinity.
  EXPECT_EQ(nan & 0x7c00, 0x7c00);
  EXPECT_NE(nan & 0x3ff, 0);
}

TEST(VertexPacking, NormalsTakeTenBitsAComponent) {
  auto unpack = [](uint32_t p, int shift) {
    int v = static_cast<int>((p >> shift) & 0x3ffu);
    // Restores the sign of a ten-bit two's complement value: 0x201 is 513, and 513 - 1024 = -511,
    // which gives -1.
    if (v >= 512) v -= 1024;
    return std::max(v / 511.0f, -1.0f);
  };
  EXPECT_EQ(PackNormal10({0, 0, 0}), 0u);
  EXPECT_EQ(PackNormal10({1, -1, 0}), 0x1ffu | (0x201u << 10));
  EXPECT_EQ(PackNormal10({0, 0, 2}) >> 20, 0x1ffu);  // beyond 1: clamped
  for (Vec3 n : {Vec3{0.6f, -0.8f, 0}, Vec3{0.267f, 0.535f, -0.802f}, Vec3{-0.0001f, 1, 0.0001f}}) {
    const uint32_t p = PackNormal10(n);
    EXPECT_EQ(p >> 30, 0u);
    // Steps are 1/511 apart, so correct rounding is off by at most half a step.
    EXPECT_NEAR(unpack(p, 0), n.x, 0.5f / 511);
    EXPECT_NEAR(unpack(p, 10), n.y, 0.5f / 511);
    EXPECT_NEAR(unpack(p, 20), n.z, 0.5f / 511);
  }
}

}  // namespace
}  // namespace nl
