// The SDL backend over the offscreen video driver: a real window and GL context with no display.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/platform/LaunchMarks.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlEventListener.h"
#include "engine/platform/PlatformModule.h"

namespace nl {
namespace {

// Logs just user events and key presses, so window events that SDL queues by itself cannot upset
// an exact comparison of the log.
struct SdlRecorder : SdlEventListener {
  std::vector<std::string> log;
  void OnSdlFrameBegin() override { log.push_back("begin"); }
  void OnSdlEvent(const SDL_Event& e) override {
    if (e.type == SDL_USEREVENT) log.push_back("user" + std::to_string(e.user.code));
    else if (e.type == SDL_KEYDOWN) log.push_back("key");
  }
  void OnSdlFrameEnd() override { log.push_back("end"); }
};

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before the platform is installed for the language test to see it. The value is a
    // list in order of preference, so "de" wins and the name expected is "German".
    setenv("LANGUAGE", "de:en", 1);
    platform = &InstallPlatform(scene, {.mode = PlatformMode::Offscreen, .windowWidth = 640, .windowHeight = 360});
    // A skip in SetUp also keeps the test body from running, so the tests below can count on a
    // window and context.
    if (!platform->HasGlContext()) GTEST_SKIP() << "no offscreen GL on this machine";
  }
  // SDL_PushEvent wants a non-const pointer and copies the event into its queue, so a local copy
  // is enough and callers may change and push the same event again.
  void Push(const SDL_Event& e) { SDL_Event copy = e; SDL_PushEvent(&copy); }
  Scene scene;
  Platform* platform = nullptr;
};

TEST_F(SdlPlatformTest, OpensAWindowWithAContextAndReadsTheSystemLanguage) {
  EXPECT_EQ(platform->Mode(), PlatformMode::Offscreen);
  EXPECT_EQ(platform->ScreenWidth(), 640);
  EXPECT_EQ(platform->ScreenHeight(), 360);
  EXPECT_TRUE(IsLandscape(platform->Orientation()));
  EXPECT_EQ(platform->SystemLanguage(), "German");
  // An assertion that stops the test, since the next line dereferences the result.
  ASSERT_NE(SdlEvents(scene), nullptr);
  EXPECT_NE(SdlEvents(scene)->Window(), nullptr);
}

TEST_F(SdlPlatformTest, ForwardsEveryPolledEventInOrderBetweenFrameMarks) {
  SdlRecorder rec;
  SdlEvents(scene)->AddSdlEventListener(&rec);
  SDL_Event a{};
  a.type = SDL_USEREVENT;
  a.user.code = 1;
  Push(a);
  a.user.code = 2;
  Push(a);
  platform->OnPollInput(scene);
  SdlEvents(scene)->RemoveSdlEventListener(&rec);
  // Polled once more after removal: a listener still registered would add a second "begin" and
  // "end" to the log.
  platform->OnPollInput(scene);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"begin", "user1", "user2", "end"}));
}

TEST_F(SdlPlatformTest, F11TogglesFullScreenAndClosingTheWindowAsksToQuit) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // Only the scancode is filled in, so the toggle has to go by the key's position and not by its
  // keycode.
  key.key.keysym.scancode = SDL_SCANCODE_F11;
  Push(key);
  platform->OnPollInput(scene);
  EXPECT_TRUE(platform->Fullscreen());
  key.key.repeat = 1;  // a held key does not flip it back and forth
  Push(key);
  platform->OnPollInput(scene);
  EXPECT_TRUE(platform->Fullscreen());
  key.key.repeat = 0;
  Push(key);
  platform->OnPollInput(scene);
  EXPECT_FALSE(platform->Fullscreen());

  SDL_Event quit{};
  // SDL itself sends SDL_QUIT when the last window is closed, so this stands for the close button.
  quit.type = SDL_QUIT;
  Push(quit);
  platform->OnPollInput(scene);
  EXPECT_TRUE(platform->QuitRequested());
}

TEST_F(SdlPlatformTest, MinimisingIsGoingToTheBackgroundAndRestoringComesBack) {
  // The window ID stays 0, so the platform has to accept the event without matching it to its own
  // window.
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_MINIMIZED;
  Push(w);
  platform->OnPollInput(scene);
  EXPECT_TRUE(platform->InBackground());
  ASSERT_FALSE(platform->EventsThisFrame().empty());
  EXPECT_EQ(platform->EventsThisFrame()[0].type, PlatformEventType::EnteredBackground);

  w.window.event = SDL_WINDOWEVENT_RESTORED;
  Push(w);
  platform->OnPollInput(scene);
  EXPECT_FALSE(platform->InBackground());
  // Index 0 also shows that the list was started afresh: otherwise the background event of the
  // previous poll would still be first.
  EXPECT_EQ(platform->EventsThisFrame()[0].type, PlatformEventType::EnteredForeground);
}

TEST_F(SdlPlatformTest, LoweringTheResolutionKeepsTheWindowSize) {
  platform->SetResolution(320, 180);
  EXPECT_EQ(platform->ScreenWidth(), 320);
  EXPECT_EQ(platform->DrawableWidth(), 640);
  int w = 0, h = 0;
  // Asks SDL and not the platform, so the check does not rest on the platform's own record of its
  // size.
  SDL_GetWindowSize(SdlEvents(scene)->Window(), &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
}

// The loading card: one frame of its colour is presented before the platform is handed back, so the
// window shows it while the rest of the game is built (and the launch marks count it as the first frame).
TEST(SdlLoadingCardTest, TheWindowShowsTheCardColourAsSoonAsItIsMade) {
  Scene scene;
  PlatformOptions options{.mode = PlatformMode::Offscreen, .windowWidth = 320, .windowHeight = 180};
  options.loadingCard = Color{0.2f, 0.4f, 0.6f, 1.0f};
  Platform& platform = InstallPlatform(scene, options);
  if (!platform.HasGlContext()) GTEST_SKIP() << "no offscreen GL on this machine";
  EXPECT_TRUE(LaunchMarked("first frame"));
  using ReadPixelsFn = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
  // Looked up through SDL, which needs a context: InstallPlatform has to leave its own one current
  // for this and for the read below.
  auto readPixels = reinterpret_cast<ReadPixelsFn>(SDL_GL_GetProcAddress("glReadPixels"));
  ASSERT_NE(readPixels, nullptr);
  unsigned char px[4] = {};
  // The middle pixel of the 320 x 180 window. No frame has been run by the test, so the colour has
  // to come from the installation.
  readPixels(160, 90, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The card's colour times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153. The tolerance of 2
  // allows for rounding but not for a gamma conversion on the way, which would shift the values
  // far more.
  EXPECT_NEAR(px[0], 51, 2);
  EXPECT_NEAR(px[1], 102, 2);
  EXPECT_NEAR(px[2], 153, 2);
}

}  // namespace
}  // namespace nl
