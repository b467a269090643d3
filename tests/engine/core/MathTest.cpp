/*
 * Checks rotations and matrices by their effect on vectors and by round trips, within small
 * tolerances. Angles are in degrees, and forward is the +z axis that yaw turns towards +x.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace nl {
namespace {

TEST(MathTest, EulerAnglesRoundTripInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  for (Case c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{0, 90, 0}, {0, 90, 0}}, Case{{0, -90, 0}, {0, 270, 0}},
                 Case{{30, 45, 60}, {30, 45, 60}}, Case{{-30, 200, 10}, {330, 200, 10}},
                 Case{{89, 10, 0}, {89, 10, 0}}, Case{{0, 0, 359}, {0, 0, 359}}, Case{{0, 720, 0}, {0, 0, 0}}}) {
    Vec3 e = Quat::FromEuler(c.in).ToEuler();
    for (int i = 0; i < 3; ++i) {
      float got = (&e.x)[i], want = (&c.out.x)[i];
      // Compares angles around the circle: 359.999 against 0 differs by 359.999, but 360 minus
      // that is 0.001, so it passes.
      float diff = std::fmod(std::fabs(got - want), 360.0f);
      EXPECT_LT(std::min(diff, 360 - diff), 1e-2f) << "axis " << i << " of (" << c.in.x << "," << c.in.y << ","
                                                   << c.in.z << ") gave " << got;
      EXPECT_GE(got, 0.0f);
      // The circular comparison would accept 360 for 0, so the half-open range needs its own
      // check.
      EXPECT_LT(got, 360.0f);
    }
  }
}

TEST(MathTest, RotationOrderIsRollThenPitchThenYaw) {
  // Yaw 90 then pitch: the pitched forward vector tips down around the yawed axis.
  Quat q = Quat::FromEuler(45, 90, 0);
  // Pitch 45 takes (0, 0, 1) to (0, -0.707, 0.707), then yaw 90 turns the z part onto x: (0.707,
  // -0.707, 0). In the product below, the right-hand factor is the one applied first.
  Vec3 f = q * Vec3::Forward();
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(f.y, -std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  EXPECT_EQ(q, Quat::AngleAxis(90, Vec3::Up()) * Quat::AngleAxis(45, Vec3::Right()));
}

TEST(MathTest, LookRotationFacesTheTarget) {
  Vec3 dir = Vec3{1, 0, 1}.Normalized();
  Vec3 f = Quat::LookRotation(dir) * Vec3::Forward();
  EXPECT_NEAR(Distance(f, dir), 0, 1e-5);
  EXPECT_NEAR(Quat::LookRotation(dir).ToEuler().y, 45, 1e-3);
}

TEST(MathTest, MatrixInverseUndoesTrs) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::FromEuler(10, 20, 30), {2, 2, 2});
  Vec3 p{0.5f, -1, 4};
  Vec3 back = m.Inverse().TransformPoint(m.TransformPoint(p));
  EXPECT_NEAR(Distance(back, p), 0, 1e-4);
}

}  // namespace
}  // namespace nl
