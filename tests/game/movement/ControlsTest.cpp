#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/game/movement/MovementFixture.h"

namespace nl::test {
namespace {

using game::Controls;

class ControlsTest : public MovementFixture {};

TEST_F(ControlsTest, PadGeometryComesFromTheBorderImageAndTheCanvasScale) {
  struct Case {
    int width, height;
    float scale;
  };
  for (Case c : {Case{1280, 720, 1.0f}, Case{1920, 1080, 1.5f}}) {
    SCOPED_TRACE(c.width);
    BootRoom();
    GetScene().Get<NullPlatform>()->SetScreen(c.width, c.height);
    Frames(1);
    Controls& pad = Pad();
    const float cw = 300 * c.scale, b = 170 * c.scale - cw / 2;
    EXPECT_FLOAT_EQ(pad.controlSpriteWidth, 300);
    EXPECT_FLOAT_EQ(pad.controlSpriteHeight, 300);
    EXPECT_FLOAT_EQ(pad.controllerWidth, cw);
    EXPECT_FLOAT_EQ(pad.controllerHeight, cw);
    EXPECT_FLOAT_EQ(pad.arrowDownHeightMin, b);
    EXPECT_FLOAT_EQ(pad.arrowUpHeightMax, b + cw);
    EXPECT_FLOAT_EQ(pad.arrowRightWidthMax, cw);
    EXPECT_EQ(pad.controllerCenter, (Vec2{cw / 2, b + cw / 2}));
    // Forward and backward halves meet at the centre line; left and right leave a CW/15 band.
    EXPECT_EQ(pad.arrowP4TakeOff, (Vec2{0, b + cw / 2}));
    EXPECT_EQ(pad.arrowP1Land, (Vec2{0, b + cw / 2}));
    EXPECT_FLOAT_EQ(pad.arrowP2LeftRot.x, cw / 2 - cw / 30);
    EXPECT_FLOAT_EQ(pad.arrowP1RightRot.x, cw / 2 + cw / 30);
    EXPECT_EQ(pad.joystickPosLeft, (Vec3{150, 170, 0}));  // canvas units
    EXPECT_EQ(In().VirtualPadRect(), (Rect{0, b - 1, cw, cw}));  // see the keyboard test
    EXPECT_EQ(Get<Text>("TextResolution").GetText(),
              "Resolution: " + std::to_string(c.width) + "X" + std::to_string(c.height));
  }
}

TEST_F(ControlsTest, AResizedWindowMovesThePadZonesWithTheDrawnPad) {
  BootRoom();
  Frames(1);
  auto* platform = GetScene().Get<NullPlatform>();
  platform->QueueResize(1920, 1080);
  Frames(1);
  EXPECT_FLOAT_EQ(Pad().controllerWidth, 450);
  EXPECT_FLOAT_EQ(Pad().arrowDownHeightMin, 170 * 1.5f - 225);
  EXPECT_EQ(Get<Text>("TextResolution").GetText(), "Resolution: 1920X1080");
  Vec2 r = ReadAt({225, 255 + 30});  // 30 px above the centre line of the larger pad
  EXPECT_NEAR(r.y, 30.0f / 225 + 0.25f, 1e-5f);
}

TEST_F(ControlsTest, ResolutionTextPrintsWholeNumbersWithoutAPoint) {
  EXPECT_EQ(Controls::ResolutionText(1920, 1080), "Resolution: 1920X1080");
  EXPECT_EQ(Controls::ResolutionText(1280.5f, 719), "Resolution: 1280.5X719");
}

TEST_F(ControlsTest, OneFingerReadingsOnTheRoomAndTheHouse) {
  struct Case {
    const char* where;
    Vec2 offset;  // from the pad's centre; the pad is 300 x 300 pixels in both levels
    Vec2 expected;
  };
  const Case cases[] = {
      {"centre line gives forward 0.25", {0, 0}, {0, 0.25f}},
      {"forward grows linearly", {0, 45}, {0, 0.55f}},
      {"forward jumps to full above 0.65", {0, 90}, {0, 1}},
      {"top edge", {0, 150}, {0, 1}},
      {"just below the centre line", {0, -1}, {0, -0.0001f}},
      {"backward proportional between -0.65 and -0.4", {0, -60}, {0, -0.55f}},
      {"backward full below -0.65", {0, -130}, {0, -1}},
      {"dead band: no sideways value", {5, 80}, {0, 1}},
      {"left at the dead band's edge", {-10, 0}, {-0.14f, 0.25f}},
      {"left inside", {-120, 0}, {-0.58f, 0.25f}},
      {"right inside", {130, -60}, {0.62f, -0.55f}},
      {"left of the pad's left edge", {-160, 0}, {0, 0}},
      {"above the pad", {0, 160}, {0, 0}},
      {"right of the pad", {170, 0}, {0, 0}},
  };
  for (const char* level : {kRoom, kHouse}) {
    SCOPED_TRACE(level);
    Boot(level);
    StartPlaying();  // on the house the menu's buttons would take taps on the pad's corner of the screen
    const Vec2 centre = Pad().controllerCenter;
    EXPECT_FLOAT_EQ(Pad().controllerWidth, 300);
    for (const Case& c : cases) {
      Vec2 r = ReadAt(centre + c.offset);
      EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.where;
      EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.where;
    }
  }
}

TEST_F(ControlsTest, NoTouchOrSwitchedOffReadsZero) {
  BootRoom();
  Frames(2);
  EXPECT_EQ(Pad().GetInput(), (Vec2{0, 0}));
  Pad().DisableControls();
  Touch().Down(0, {150, 300});
  Frames(1);
  EXPECT_EQ(Pad().GetInput(), (Vec2{0, 0}));
  Pad().EnableControls();
  EXPECT_EQ(Pad().GetInput(), (Vec2{0, 1}));
}

TEST_F(ControlsTest, WithTwoFingersTheLaterOneDecidesEachAxisItTouches) {
  BootRoom();
  Frames(1);
  // Left-forward, then a finger on the centre: it sets the vertical axis only.
  Touch().Down(0, {50, 300});
  Frames(1);
  Touch().Down(1, {150, 170});
  Frames(1);
  Vec2 r = Pad().GetInput();
  EXPECT_NEAR(r.x, -0.5f, 1e-5f);
  EXPECT_NEAR(r.y, 0.25f, 1e-5f);
  EXPECT_EQ(Knob(), (Vec2{150, 170}));

  // A second finger right-back takes both axes, and the knob ends under it.
  Touch().Move(1, {250, 100});
  Frames(1);
  r = Pad().GetInput();
  EXPECT_NEAR(r.x, 0.5f, 1e-5f);
  EXPECT_NEAR(r.y, -70.0f / 150 - 0.15f, 1e-5f);
  EXPECT_EQ(Knob(), (Vec2{250, 100}));
}

TEST_F(ControlsTest, TheKnobFollowsAFingerWithinFiftyPixelsOfThePad) {
  BootRoom();
  Frames(1);
  Touch().Down(0, {340, 200});  // 40 px right of the pad: no input, the knob follows
  Frames(1);
  EXPECT_EQ(Pad().GetInput(), (Vec2{0, 0}));
  EXPECT_EQ(Knob(), (Vec2{340, 200}));
  EXPECT_FLOAT_EQ(Pad().controlPosXLeft, 340);

  Touch().Move(0, {360, 200});  // 60 px out: the knob stays
  Frames(1);
  Pad().GetInput();
  EXPECT_EQ(Knob(), (Vec2{340, 200}));
  EXPECT_FLOAT_EQ(Pad().controlPosXLeft, 360);

  Pad().ResetControllerLeft();
  EXPECT_EQ(Knob(), (Vec2{150, 170}));
}

TEST_F(ControlsTest, WhilePlayingAFingerOffThePadPutsTheKnobBackInTheSameStep) {
  BootRoom();
  StartPlaying();
  Touch().Down(0, {330, 170});  // within the margin: without the controller the knob would follow
  Frames(2);
  EXPECT_EQ(Knob(), (Vec2{150, 170}));
  // A finger on the pad keeps it under the finger, even backing off by the tiny -0.0001.
  Touch().Move(0, {150, 160});
  Frames(2);
  EXPECT_EQ(Knob(), (Vec2{150, 160}));
}

}  // namespace
}  // namespace nl::test
