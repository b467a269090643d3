/*
 * Checks how raw finger, mouse and key events become per-frame touches with a phase. Events are
 * queued between frames, through the scripted backend, hand-built SDL events or the null platform,
 * and Frame() turns them into the state the tests then read. A touch begins, moves or rests, and
 * is listed for one last frame as ended or canceled before it disappears. The SDL tests add the
 * mapping from window coordinates, with y down, to screen pixels, with y up.
 */
#include <SDL.h>

#include "engine/input/sdl/SdlInputBackend.h"
#include "engine/platform/Platform.h"
#include "engine/platform/null/NullPlatform.h"
#include "tests/engine/input/InputFixture.h"
#include "engine/platform/PlatformModule.h"

namespace nl::test {
namespace {

using P = TouchPhase;

class TouchPhaseTest : public InputFixture {};

TEST_F(TouchPhaseTest, AScriptedFingerGoesThroughEveryPhaseThenDisappears) {
  Script().Down(7, {200, 150});
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, P::Began);
  EXPECT_EQ(input.Touches()[0].position, (Vec2{200, 150}));
  // The backend's finger number 7 is not passed on; touches get ids of their own, starting from 0.
  EXPECT_EQ(input.Touches()[0].fingerId, 0);

  Frame();
  EXPECT_EQ(input.Touches()[0].phase, P::Stationary);

  Script().Move(7, {260, 140});
  Frame();
  EXPECT_EQ(input.Touches()[0].phase, P::Moved);
  // The change since the last frame: 260 - 200 = 60 and 140 - 150 = -10.
  EXPECT_EQ(input.Touches()[0].deltaPosition, (Vec2{60, -10}));

  Script().Move(7, {260, 140});  // a move to the same spot is no move
  Frame();
  EXPECT_EQ(input.Touches()[0].phase, P::Stationary);

  Script().Up(7);
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, P::Ended);
  // Up carries no position, so the ended touch keeps the last one known.
  EXPECT_EQ(input.Touches()[0].position, (Vec2{260, 140}));

  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
}

// A press and release between two frames would be lost if only the latest state counted. The
// release is held back a frame, so code that looks once per frame sees both phases.
TEST_F(TouchPhaseTest, ATapWithinOneFrameIsSeenAsBeganThenEnded) {
  Script().Down(0, {10, 10});
  Script().Move(0, {12, 10});
  Script().Up(0);
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, P::Began);
  // The move is folded into the beginning: the touch starts at the moved position, not at 10, 10.
  EXPECT_EQ(input.Touches()[0].position, (Vec2{12, 10}));
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, P::Ended);
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(TouchPhaseTest, TouchesKeepTheOrderTheirFingersWentDownAndReuseTheLowestFreeId) {
  Script().Down(5, {100, 100});
  Frame();
  Script().Down(3, {300, 100});
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.Touches()[0].position.x, 100);
  EXPECT_EQ(input.Touches()[0].fingerId, 0);
  EXPECT_EQ(input.Touches()[1].fingerId, 1);

  Script().Up(5);
  Frame();
  // The first of these two frames still lists the finger as ended, with its id in use; the second
  // removes it and frees id 0.
  Frame();
  Script().Down(9, {500, 100});  // takes the id the first finger left
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  // The list follows the order of going down, not the ids, so id 1 now comes before id 0.
  EXPECT_EQ(input.Touches()[0].fingerId, 1);
  EXPECT_EQ(input.Touches()[1].fingerId, 0);
  EXPECT_EQ(input.Touches()[1].phase, P::Began);
}

TEST_F(TouchPhaseTest, CancellingEndsFingersAsCanceled) {
  Script().Down(0, {10, 10});
  Script().Down(1, {20, 10});
  Frame();
  Script().Cancel(0);
  Frame();
  EXPECT_EQ(TouchOf(0)->phase, P::Canceled);
  EXPECT_EQ(TouchOf(1)->phase, P::Stationary);
  Script().CancelAll();
  Frame();
  // Finger 0 had its canceled frame already, so only finger 1 is left to cancel.
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, P::Canceled);
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
}

// SDL events built by hand: the backend needs no window for them.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    // Set on every motion event made here, even where no press came before it, so the tests do not
    // rely on this mask to tell a drag from a hover.
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode sc) {
  SDL_Event e{};
  e.type = type;
  // Only the scancode is filled in, and the keycode stays zero, so the backend has to recognise
  // keys by scancode.
  e.key.keysym.scancode = sc;
  return e;
}

class SdlTouchPhaseTest : public InputFixture {
 protected:
  SdlTouchPhaseTest() {
    auto b = std::make_unique<SdlInputBackend>();
    b->SetFallbackWindowSize(640, 360);  // half the render resolution: positions scale by 2
    // Taken before the move below, which hands the backend to the input layer; the tests use the
    // raw pointer only to feed it events.
    sdl = b.get();
    input.AddBackend(std::move(b));
  }
  SdlInputBackend* sdl;
};

TEST_F(SdlTouchPhaseTest, TheMouseLeftButtonIsOneFingerInScreenPixelsFromTheBottomLeft) {
  sdl->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, P::Began);
  // x is 100 * 2 = 200; y is flipped from the top, 720 - 60 * 2 = 600.
  EXPECT_EQ(input.Touches()[0].position, (Vec2{200, 600}));

  sdl->HandleEvent(Mouse(SDL_MOUSEMOTION, 110, 60));
  Frame();
  EXPECT_EQ(input.Touches()[0].phase, P::Moved);
  EXPECT_EQ(input.Touches()[0].position, (Vec2{220, 600}));

  Frame();
  EXPECT_EQ(input.Touches()[0].phase, P::Stationary);

  sdl->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 110, 60));
  Frame();
  EXPECT_EQ(input.Touches()[0].phase, P::Ended);
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);

  // Mouse events SDL makes up from touches, and motion without a button, are no fingers.
  sdl->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  sdl->HandleEvent(Mouse(SDL_MOUSEMOTION, 20, 20));
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
  ASSERT_TRUE(input.HoverPosition());
  // The made-up press was ignored, so no button counts as held and the motion only hovers: 20 * 2
  // = 40 and 720 - 20 * 2 = 680.
  EXPECT_EQ(*input.HoverPosition(), (Vec2{40, 680}));
}

TEST_F(SdlTouchPhaseTest, TouchFingersAreTrackedByDeviceAndFinger) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 0;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.75f;
  sdl->HandleEvent(e);
  // Same finger number on another device, which must count as a second finger and not as a repeat
  // of the first.
  e.tfinger.touchId = 2;
  e.tfinger.x = 0.5f;
  sdl->HandleEvent(e);
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  // SDL gives touch positions as fractions of the window from the top left: 0.25 * 1280 = 320 and
  // (1 - 0.75) * 720 = 180.
  EXPECT_EQ(input.Touches()[0].position, (Vec2{320, 180}));
  // The event still names device 2, so the second finger lifts and the first stays.
  e.type = SDL_FINGERUP;
  sdl->HandleEvent(e);
  Frame();
  EXPECT_EQ(input.Touches()[0].phase, P::Stationary);
  EXPECT_EQ(input.Touches()[1].phase, P::Ended);

  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  sdl->HandleEvent(bg);
  Frame();
  // The lifted finger used up its ended frame, which leaves one to cancel.
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, P::Canceled);
}

TEST_F(SdlTouchPhaseTest, EscapeAndThePhoneBackKeyAreBackAndHomeIsHome) {
  struct Case {
    SDL_Scancode scancode;
    Key key;
  };
  for (Case c : {Case{SDL_SCANCODE_ESCAPE, Key::Back}, Case{SDL_SCANCODE_AC_BACK, Key::Back},
                 Case{SDL_SCANCODE_AC_HOME, Key::Home}, Case{SDL_SCANCODE_HOME, Key::Home}}) {
    sdl->HandleEvent(KeyEvent(SDL_KEYDOWN, c.scancode));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(c.key)) << SDL_GetScancodeName(c.scancode);
    Frame();
    EXPECT_FALSE(input.GetKeyDown(c.key)) << "a held key goes down once";
    // The release and its frame are needed between cases: Escape and the phone's back key both map
    // to Back, and a Back still held would not go down again.
    sdl->HandleEvent(KeyEvent(SDL_KEYUP, c.scancode));
    Frame();
  }
}

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

TEST(PlatformTouchTest, GoingToTheBackgroundCancelsFingersAndTheScreenSizeFollowsThePlatform) {
  Scene scene;
  // The cast is unchecked and relies on the Null mode asked for here.
  auto& platform = static_cast<NullPlatform&>(InstallPlatform(scene, {.mode = PlatformMode::Null}));
  Input& input = InstallInput(scene);
  FrameLoop loop(scene);
  platform.SetScreen(1920, 1080);
  input.SetVirtualPadRect({0, 0, 200, 200});
  input.Scripted().Down(0, {500, 500});
  // With the pad set above, the held key adds a virtual finger to the scripted one, which makes
  // two touches.
  input.Scripted().KeyDown(Key::Up);
  loop.RunFrame(1.0f / 60);
  EXPECT_EQ(input.ScreenSize(), (Vec2{1920, 1080}));
  ASSERT_EQ(input.TouchCount(), 2);
  // Only queued here; the next frame delivers it and cancels both fingers.
  platform.QueueBackground(true);
  loop.RunFrame(1.0f / 60);
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Canceled);
  EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Canceled);
  loop.RunFrame(1.0f / 60);
  // No KeyUp was sent. If the key still counted as held, the pad finger would come back in this
  // frame.
  EXPECT_EQ(input.TouchCount(), 0);  // the held key was let go too
  EXPECT_FALSE(input.GetKey(Key::Up));
}

}  // namespace
}  // namespace nl::test
