#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/game/movement/MovementFixture.h"

namespace nl::test {
namespace {

class CameraMenuTest : public MovementFixture {
 protected:
  game::CameraMenu& Menu() { return Get<game::CameraMenu>("CameraMenu"); }
  Image& Fade() { return Get<Image>("FadeImageMenu"); }
  float X() { return Obj("CameraMenu").GetTransform().Position().x; }
};

TEST_F(CameraMenuTest, TheCameraGlidesAndLoopsWithEachFadeOncePerPass) {
  for (const char* level : {kRoom, kHouse}) {
    SCOPED_TRACE(level);
    Boot(level);
    const Vec3 start = Obj("CameraMenu").GetTransform().Position();
    const Vec3 forward = Obj("CameraMenu").GetTransform().Forward();
    const float dt = 0.25f;
    Frames(1, dt);
    EXPECT_TRUE(Menu().toBlack);
    EXPECT_EQ(Menu().originalCameraPos, start);
    EXPECT_NEAR(X(), start.x + forward.x * 0.1f * dt, 1e-4f);

    // Two passes: each clears the picture once after the start and covers it once below x = 1.
    const int passFrames = static_cast<int>(start.x / (-forward.x * 0.1f * dt)) + 1;
    int toBlack = 1, toTransparent = 0, jumps = 0;
    bool wasBlack = true, wasTransparent = false;
    float last = X();
    for (int i = 0; i < 2 * passFrames + 20; ++i) {
      Frames(1, dt);
      if (Menu().toBlack && !wasBlack) ++toBlack;
      if (Menu().toTransparent && !wasTransparent) ++toTransparent;
      wasBlack = Menu().toBlack;
      wasTransparent = Menu().toTransparent;
      if (X() > last) {
        ++jumps;
        EXPECT_EQ(Obj("CameraMenu").GetTransform().Position(), start) << "back at the start";
      }
      last = X();
      // Clear two seconds after the start; covered again two seconds after x drops below 1.
      if (X() < 8.7f && X() > 1.0f) {
        EXPECT_FLOAT_EQ(Fade().Alpha(), 0.0f);
      }
      if (X() < 1.0f + forward.x * 0.1f * 2 - 1e-3f) {
        EXPECT_FLOAT_EQ(Fade().Alpha(), 1.0f);
      }
    }
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(toBlack, 3);
    EXPECT_EQ(toTransparent, 2);
  }
}

TEST_F(CameraMenuTest, AtTheFirstFrameTheFadeImageCovers) {
  BootRoom();
  Fade().SetAlpha(0);
  Frames(1);
  // Covered at once; the fade to clear starts in the same frame and takes two seconds.
  EXPECT_GT(Fade().Alpha(), 0.95f);
  EXPECT_TRUE(Fade().Fading());
  Seconds(2.1f);
  EXPECT_FLOAT_EQ(Fade().Alpha(), 0.0f);
}

TEST_F(CameraMenuTest, ACameraStartingAtOrLeftOfZeroNeverMoves) {
  BootRoom();
  Obj("CameraMenu").GetTransform().SetPosition({-1, 1.6f, 0});
  Frames(100, 0.25f);
  EXPECT_EQ(Obj("CameraMenu").GetTransform().Position(), (Vec3{-1, 1.6f, 0}));
  EXPECT_TRUE(Menu().toTransparent);
  EXPECT_FALSE(Menu().toBlack);
  EXPECT_FLOAT_EQ(Fade().Alpha(), 1.0f);
}

}  // namespace
}  // namespace nl::test
