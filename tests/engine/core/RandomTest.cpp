/*
 * Feeds chosen 32-bit values into Random to pin down its ends and rounding, then compares two
 * seeded generators draw by draw.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace nl {
namespace {

TEST(RandomTest, TheClosedRangeReachesBothEnds) {
  EXPECT_EQ(Random::FromRaw(0, 0.0f, 1.6f), 0.0f);
  EXPECT_EQ(Random::FromRaw(0xFFFFFFFFu, 0.0f, 1.6f), 1.6f);
  EXPECT_EQ(Random::FromRaw(0xFFFFFFFFu, 0.0f, 13.0f), 13.0f);
  Random r;
  r.SetRawSource([] { return 0xFFFFFFFFu; });
  EXPECT_EQ(r.Range(2.0f, 5.0f), 5.0f);
  EXPECT_EQ(r.RangeTruncated(0.0f, 9.0f), 9);  // the top value can come up
}

TEST(RandomTest, PicksTruncateTowardZero) {
  Random r;
  struct Case {
    uint32_t raw;
    float a, b;
    int want;
  };
  // 0x99999999 is 0.6 of the full range, so 0.96 truncates to 0; 0xA0000000 is just over 0.625 and
  // gives 1. The third lands near -0.75 and becomes 0, where rounding down would give -1.
  for (Case c : {Case{0x99999999u, 0, 1.6f, 0}, Case{0xA0000000u, 0, 1.6f, 1}, Case{0x80000000u, -1.5f, 0.0f, 0},
                 Case{0x00000000u, -1.5f, 0.0f, -1}}) {
    r.SetRawSource([&] { return c.raw; });
    EXPECT_EQ(r.RangeTruncated(c.a, c.b), c.want) << std::hex << c.raw;
  }
}

TEST(RandomTest, ASeedRepeatsTheSequenceAndDrawsStayInRange) {
  Random a(7), b(7);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 10000; ++i) {
    float x = a.Range(-2.0f, 3.0f);
    EXPECT_EQ(x, b.Range(-2.0f, 3.0f));
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_GE(lo, -2.0f);
  EXPECT_LE(hi, 3.0f);
  // With 10000 draws over a width of 5, the extremes should fall within 0.1 of both ends; the
  // fixed seed makes the outcome repeatable.
  EXPECT_LT(lo, -1.9f);
  EXPECT_GT(hi, 2.9f);
}

}  // namespace
}  // namespace nl
