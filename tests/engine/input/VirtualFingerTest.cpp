/*
 * Checks the fingers that the input layer makes up from keys, sticks and the mouse, so that touch
 * controls work without a touch screen. Movement keys and the left stick hold a finger inside the
 * pad rectangle, offset from its centre; the right mouse button and the look stick drag a second
 * kind from an anchor point. Such a finger goes through the same phases as a real one and is
 * listed among the touches. The pad rectangle must be set before the keys have any effect.
 */
#include <SDL.h>

#include "engine/input/sdl/SdlInputBackend.h"
#include "tests/engine/input/InputFixture.h"

namespace nl::test {
namespace {

using P = TouchPhase;

class VirtualFingerTest : public InputFixture {
 protected:
  // Its centre is (120, 160). With y up, the pad spans 40 to 280, so a finger placed without
  // regard to the pad's origin would be 40 pixels off.
  const Rect pad{0, 40, 240, 240};
};

TEST_F(VirtualFingerTest, MovementKeysHoldAFingerInsideThePadTowardsTheirDirection) {
  input.SetVirtualPadRect(pad);
  struct Case {
    std::vector<Key> keys;
    int dx, dy;  // expected side of the pad's centre: -1, 0, 1
  };
  const Case cases[] = {
      {{Key::Up}, 0, 1},   {{Key::Down}, 0, -1},          {{Key::Left}, -1, 0},
      {{Key::Right}, 1, 0}, {{Key::Up, Key::Right}, 1, 1}, {{Key::Down, Key::Left}, -1, -1},
  };
  for (const Case& c : cases) {
    for (Key k : c.keys) Script().KeyDown(k);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    const Touch& t = input.Touches()[0];
    EXPECT_EQ(t.phase, P::Began);
    EXPECT_TRUE(pad.Contains(t.position)) << t.position.x << "," << t.position.y;
    Vec2 off = t.position - pad.Center();
    // Reduces an offset to -1, 0 or 1, and lets up to one pixel of rounding count as centred.
    auto side = [](float v) { return v > 1 ? 1 : v < -1 ? -1 : 0; };
    EXPECT_EQ(side(off.x), c.dx);
    EXPECT_EQ(side(off.y), c.dy);
    // Far enough out to count as a full push, not a nudge.
    if (c.dy) {
      // More than 96 of the 120 pixels from centre to edge. The diagonals must pass too, so their
      // push cannot be shortened to a circle of radius 120, where y would be only about 85.
      EXPECT_GT(std::abs(off.y), pad.height * 0.4f);
    }
    EXPECT_TRUE(input.IsVirtualFinger(t.fingerId));

    Frame();
    EXPECT_EQ(input.Touches()[0].phase, P::Stationary);
    for (Key k : c.keys) Script().KeyUp(k);
    Frame();
    EXPECT_EQ(input.Touches()[0].phase, P::Ended);
    // Lets the ended touch leave the list, so the next case starts with no finger and sees a new
    // one begin.
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
  }
}

// Up is still held when Left joins it. The finger must slide to the diagonal, since lifting it and
// pressing again would break off the walk.
TEST_F(VirtualFingerTest, ChangingDirectionMovesTheSameFinger) {
  input.SetVirtualPadRect(pad);
  Script().KeyDown(Key::Up);
  Frame();
  Vec2 first = input.Touches()[0].position;
  Script().KeyDown(Key::Left);
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, P::Moved);
  EXPECT_LT(input.Touches()[0].position.x, first.x);
  EXPECT_TRUE(pad.Contains(input.Touches()[0].position));
}

TEST_F(VirtualFingerTest, WithoutAPadTheKeysMakeNoFinger) {
  Script().KeyDown(Key::Up);
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(VirtualFingerTest, TheLeftStickPlacesTheFingerProportionallyAndItsDeadZoneLetsGo) {
  input.SetVirtualPadRect(pad);
  Script().PadStick({0.5f, 0});
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  float half = input.Touches()[0].position.x - pad.Center().x;
  Script().PadStick({1, 0});
  Frame();
  float full = input.Touches()[0].position.x - pad.Center().x;
  // The offset is proportional to the raw stick value: full push gives twice the offset of half
  // push. Rescaling the range outside the dead zone would break this ratio.
  EXPECT_NEAR(full, 2 * half, 1e-3);
  EXPECT_TRUE(pad.Contains(input.Touches()[0].position));
  // About 0.14 from the centre, which is inside the dead zone, so the finger lifts instead of
  // resting near the middle.
  Script().PadStick({0.1f, -0.1f});
  Frame();
  EXPECT_EQ(input.Touches()[0].phase, P::Ended);
}

TEST_F(VirtualFingerTest, SdlKeysAndTheRightMouseButtonDriveThePadAndLookFingers) {
  auto b = std::make_unique<SdlInputBackend>();
  // Same size as the screen, so mouse pixels and screen pixels are equal below.
  b->SetFallbackWindowSize(1280, 720);
  SdlInputBackend* sdl = b.get();
  input.AddBackend(std::move(b));
  input.SetVirtualPadRect(pad);
  input.Bindings().Define(std::string(Input::kWalkForward), {"W"});  // the game's data

  SDL_Event w{};
  w.type = SDL_KEYDOWN;
  w.key.keysym.scancode = SDL_SCANCODE_W;
  sdl->HandleEvent(w);
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_TRUE(pad.Contains(input.Touches()[0].position));
  EXPECT_GT(input.Touches()[0].position.y, pad.Center().y);

  SDL_Event rb{};
  rb.type = SDL_MOUSEBUTTONDOWN;
  rb.button.button = SDL_BUTTON_RIGHT;
  rb.button.x = 10;  // wherever the mouse is, the look finger starts at its anchor
  rb.button.y = 700;
  sdl->HandleEvent(rb);
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  const Touch& look = input.Touches()[1];
  EXPECT_EQ(look.phase, P::Began);
  // No anchor was set in this test, so the finger starts at the middle of the 1280 by 720 screen.
  EXPECT_EQ(look.position, (Vec2{640, 360}));
  EXPECT_TRUE(input.IsVirtualFinger(look.fingerId));

  SDL_Event mv{};
  mv.type = SDL_MOUSEMOTION;
  mv.motion.xrel = 30;
  mv.motion.yrel = -20;  // up on screen
  sdl->HandleEvent(mv);
  Frame();
  EXPECT_EQ(input.Touches()[1].phase, P::Moved);
  // 640 + 30 = 670, and 360 + 20 = 380 because SDL's negative yrel means up.
  EXPECT_EQ(input.Touches()[1].position, (Vec2{670, 380}));

  rb.type = SDL_MOUSEBUTTONUP;
  sdl->HandleEvent(rb);
  Frame();
  EXPECT_EQ(input.Touches()[1].phase, P::Ended);
}

TEST_F(VirtualFingerTest, ALongLookDragHandsOverToASecondFingerAtTheAnchor) {
  // Far from its anchor the look finger makes its last move while a second finger goes down at the
  // anchor in the same frame, listed after it; the first lets go in the next frame. No frame's motion
  // is lost, so the turn per second does not depend on the frame rate.
  input.SetVirtualLookAnchor({900, 400});
  Script().LookStick({1, 0});
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  // The first frame only puts the finger down at the anchor; the stick's motion starts with the
  // next one.
  EXPECT_EQ(input.Touches()[0].position, (Vec2{900, 400}));
  for (int grip = 0; grip < 3; ++grip) {
    bool handedOver = false;
    // The limit of 60 frames turns a handover that never comes into a failure instead of an
    // endless loop.
    for (int i = 0; i < 60 && !handedOver; ++i) {
      Frame();
      const Touch& t = input.Touches()[0];
      EXPECT_EQ(t.phase, P::Moved);
      // The drag may reach 720 * 0.3 = 216 pixels from the anchor, plus at most one frame of
      // travel, because the limit is noticed only after it is crossed.
      EXPECT_LE(t.position.x - 900, 720 * 0.3f + input.lookStickSpeed / 60);
      handedOver = input.TouchCount() == 2;
    }
    ASSERT_TRUE(handedOver);
    const Touch& fresh = input.Touches()[1];
    EXPECT_EQ(fresh.phase, P::Began);
    EXPECT_EQ(fresh.position, (Vec2{900, 400}));
    EXPECT_TRUE(input.IsVirtualFinger(fresh.fingerId));
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.Touches()[0].phase, P::Ended);
    // The new finger already moves in the frame the old one ends. In the next round the old one is
    // gone and this finger is first in the list.
    EXPECT_EQ(input.Touches()[1].phase, P::Moved);
    EXPECT_GT(input.Touches()[1].position.x, 900);
  }
  Script().LookStick({0, 0});
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, P::Ended);
}

}  // namespace
}  // namespace nl::test
