#include <gtest/gtest.h>

#include "RenderTestScene.h"

namespace nl {
namespace {

using test::RenderTestScene;

TEST(Camera, ScreenAndWorldAgreeWithTheScenesAxes) {
  RenderTestScene t;
  Camera& cam = t.AddCamera({0, 1, 0});
  Vec2 screen{1280, 720};
  Ray centre = cam.ScreenPointToRay({640, 360}, screen);
  EXPECT_NEAR(centre.direction.z, 1, 1e-5f);
  // Looking along +z with +y up, +x is on the right of the screen and +y at the top.
  Vec3 right = cam.WorldToScreenPoint({1, 1, 5}, screen);
  EXPECT_GT(right.x, 640);
  EXPECT_NEAR(right.y, 360, 1e-3f);
  EXPECT_NEAR(right.z, 5, 1e-4f);
  Vec3 above = cam.WorldToScreenPoint({0, 2, 5}, screen);
  EXPECT_GT(above.y, 360);
  EXPECT_LT(cam.WorldToScreenPoint({0, 1, -5}, screen).z, 0) << "behind the camera";

  // A ray through a pixel comes back to that pixel, also for a turned camera.
  cam.GetTransform().SetEulerAngles({20, 135, 0});
  for (Vec2 px : {Vec2{100, 50}, Vec2{1200, 700}, Vec2{640, 360}}) {
    Ray r = cam.ScreenPointToRay(px, screen);
    Vec3 back = cam.WorldToScreenPoint(r.origin + r.direction * 7, screen);
    EXPECT_NEAR(back.x, px.x, 0.05f);
    EXPECT_NEAR(back.y, px.y, 0.05f);
  }
}

}  // namespace
}  // namespace nl
