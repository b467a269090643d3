#include <gtest/gtest.h>
#include <string>

#include "game/common/StoredKeys.h"
#include "tests/game/movement/MovementFixture.h"

namespace nl::test {
namespace {

const std::string kSensitivity{game::keys::kSensitivity};

class MouseLookTest : public MovementFixture {
 protected:
  // One drag of finger 0 from `from` to `to`, the move in a frame of `dt` seconds.
  void Drag(Vec2 from, Vec2 to, float dt = kFrame) {
    Touch().Down(0, from);
    Frames(1);
    Touch().Move(0, to);
    Frames(1, dt);
    Touch().Up(0);
    Frames(1);
  }
  float Yaw() { return YawOf(Body().Rotation()); }
  float Pitch() { return PitchOf(Cam().LocalRotation()); }
};

TEST_F(MouseLookTest, ADragTurnsByItsPixelsTimesSensitivityAtAnyFrameRate) {
  // The same drag, made in one frame or spread over a second of frames, turns the view as far at 20,
  // 30, 60 and 120 frames per second: by pixels x sensitivity x 25 / 60 degrees across and x 17.5 / 60 up.
  struct Case {
    float sensitivity;
    Vec2 drag;  // pixels right and up
  };
  const Case cases[] = {{0.5f, {100, 30}}, {2.0f, {-40, -20}}, {1.0f, {240, 60}}};
  for (const char* level : {kRoom, kHouse}) {
    for (const Case& c : cases) {
      for (float fps : {20.0f, 30.0f, 60.0f, 120.0f}) {
        for (bool spread : {false, true}) {
          SCOPED_TRACE(std::string(level) + " fps " + std::to_string(fps) + (spread ? " spread" : " one frame"));
          Boot(level);
          StartPlaying();
          Fpc().SetSensitivity(c.sensitivity);
          const float dt = 1.0f / fps;
          const float yaw = Yaw();
          const Vec2 from{800, 400};
          Touch().Down(0, from);
          Frames(1, dt);
          const int steps = spread ? static_cast<int>(fps) : 1;
          for (int i = 1; i <= steps; ++i) {
            Touch().Move(0, from + c.drag * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1, dt);
          }
          Touch().Up(0);
          Frames(1, dt);
          EXPECT_NEAR(std::remainder(Yaw() - yaw, 360.0f), c.drag.x * c.sensitivity * 25 / 60, 2e-3f);
          EXPECT_NEAR(Pitch(), c.drag.y * c.sensitivity * 17.5f / 60, 2e-3f);
        }
      }
    }
  }
}

TEST_F(MouseLookTest, TheRightStickTurnsAtOneRateAtAnyFrameRate) {
  // Held fully right, the stick's virtual finger crosses the screen at a fixed speed and is handed to a
  // fresh finger at its anchor now and then; the turn per second must not change with the frame rate.
  float rateAt60 = 0;
  for (float fps : {60.0f, 20.0f, 30.0f, 120.0f}) {
    SCOPED_TRACE(fps);
    BootRoom();
    StartPlaying();
    const float dt = 1.0f / fps;
    Touch().LookStick({1, 0});
    Frames(static_cast<int>(fps / 2), dt);  // past the first grip
    float turned = 0, last = Yaw();
    const int frames = static_cast<int>(fps * 3);
    for (int i = 0; i < frames; ++i) {
      Frames(1, dt);
      turned += std::remainder(Yaw() - last, 360.0f);
      last = Yaw();
    }
    const float rate = turned / 3;
    EXPECT_NEAR(Pitch(), 0, 1e-3f);
    if (fps == 60) {
      rateAt60 = rate;
      EXPECT_NEAR(rate, In().lookStickSpeed * 0.5f * 25 / 60, 1.0f) << "degrees per second at sensitivity 0.5";
    } else {
      EXPECT_NEAR(rate, rateAt60, rateAt60 * 0.01f);
    }
  }
}

TEST_F(MouseLookTest, PitchStaysWithinNinetyDegrees) {
  // Drags of 750 px a frame, and of 180 px in slow frames of a third of a second at sensitivity 2:
  // each asks for over 100 degrees at once, yet the view stops at straight up or down.
  struct Case {
    float sensitivity, dt, step;
  };
  for (Case c : {Case{0.5f, kFrame, 750}, Case{2, 0.333f, 180}}) {
    Boot(c.dt < 0.1f ? kRoom : kHouse);
    StartPlaying();
    Fpc().SetSensitivity(c.sensitivity);
    for (float dir : {1.0f, -1.0f}) {
      Touch().Down(0, {800, 360});
      Frames(1);
      for (int i = 1; i <= 4; ++i) {
        Touch().Move(0, {800, 360 + dir * c.step * static_cast<float>(i)});
        Frames(1, c.dt);
        EXPECT_LE(std::fabs(Pitch()), 90.001f);
        if (i > 1) {
          EXPECT_NEAR(Pitch(), 90 * dir, 0.01f) << "a drag up looks up, a drag down looks down";
        }
      }
      Touch().Up(0);
      Frames(1);
    }
  }
}

TEST_F(MouseLookTest, SensitivityDefaultsToOneHalfAndIsStored) {
  Boot(kHouse);
  EXPECT_FALSE(GetScene().GetPrefs().HasKey(kSensitivity));
  Frames(1);
  EXPECT_FLOAT_EQ(Fpc().GetSensitivity(), 0.5f);
  EXPECT_FLOAT_EQ(GetScene().GetPrefs().GetFloat(kSensitivity), 0.5f);

  Fpc().SetSensitivity(1.25f);
  EXPECT_FLOAT_EQ(GetScene().GetPrefs().GetFloat(kSensitivity), 1.25f);
  Restart(kHouse);
  Frames(1);
  EXPECT_FLOAT_EQ(Fpc().GetSensitivity(), 1.25f);
  EXPECT_FLOAT_EQ(Fpc().m_MouseLook.YSensitivity, 1.25f);
}

TEST_F(MouseLookTest, DragsThatNeverTurnTheView) {
  struct Case {
    const char* why;
    float sensitivity;
    Vec2 from, to;
  };
  const Case cases[] = {
      {"sensitivity 0 freezes the view", 0, {800, 400}, {900, 500}},
      {"within 1.5 pad widths (canvas units) of the left edge", 0.5f, {420, 400}, {450, 500}},
      {"inside the banner", 0.5f, {600, 660}, {700, 700}},
      {"camera off", 0.5f, {800, 400}, {900, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    BootRoom();
    StartPlaying();
    if (std::string(c.why) == "camera off") Fpc().DisableControls();
    Fpc().SetSensitivity(c.sensitivity);
    Drag(c.from, c.to);
    EXPECT_NEAR(Yaw(), 0, 1e-4f);
    EXPECT_NEAR(Pitch(), 0, 1e-4f);
  }
}

TEST_F(MouseLookTest, AllFingersShareOneDragAnchor) {
  BootRoom();
  StartPlaying();
  // A finger that starts on the pad turns at its first move outside by its distance from the anchor,
  // which is still (0, 0) before any look touch began.
  Touch().Down(0, {150, 170});
  Frames(1);
  Touch().Move(0, {500, 400});
  Frames(1);
  EXPECT_NEAR(Yaw(), 500 * 0.5f * 25 / 60, 1e-3f);
  Touch().Up(0);
  Frames(1);

  // Two fingers moving together: each increment is measured from the other's last point.
  float before = Yaw();
  Touch().Down(0, {600, 400});
  Touch().Down(1, {1000, 400});
  Frames(1);
  Touch().Move(0, {610, 400});
  Touch().Move(1, {1010, 400});
  Frames(1);
  EXPECT_NEAR(Yaw() - before, ((610 - 1000) + (1010 - 610)) * 0.5f * 25 / 60, 1e-3f);
}

TEST_F(MouseLookTest, SmoothingApproachesTheTargetOverSeveralFrames) {
  BootRoom();
  Fpc().m_MouseLook.smooth = true;
  StartPlaying();
  Touch().Down(0, {800, 400});
  Frames(1);
  Touch().Move(0, {900, 400});
  Frames(1);
  const float target = 100 * 0.5f * 25 / 60;
  float first = Yaw();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, target * 0.5f);
  Seconds(2);
  EXPECT_NEAR(Yaw(), target, 0.05f);
}

TEST_F(MouseLookTest, TheRightStickTurnsThroughTheVirtualLookFinger) {
  BootRoom();
  StartPlaying();
  Touch().LookStick({1, 0});
  Frames(20);
  EXPECT_GT(Yaw(), 5);
  EXPECT_NEAR(Pitch(), 0, 1e-3f);
}

}  // namespace
}  // namespace nl::test
