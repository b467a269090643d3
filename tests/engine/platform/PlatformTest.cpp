/*
 * Checks the platform layer without a real window, mostly through the null platform, whose screen
 * size, language, date and link result are set by hand and read back through the interface.
 * Resizes and background changes are queued and take effect only in OnPollInput, which starts a
 * new list for the frame and passes the events on to listeners. Quit is the exception: its event
 * is readable without another poll. The locale and calendar helpers are tested directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/platform/PlatformModule.h"

namespace nl {
namespace {

TEST(LanguageName, TakesTheLanguagePartOfALocaleAndNamesItInEnglish) {
  struct Case {
    const char* code;
    const char* name;
  };
  // "EN_us" needs matching that ignores case, "en.UTF-8" needs the language to end at a dot as
  // well as at "_" or "-", and "_DE" has an empty language part, so its country must not be used
  // instead.
  const Case cases[] = {
      {"de", "German"},       {"de_DE", "German"},  {"de-AT", "German"},   {"ja", "Japanese"},
      {"ko_KR", "Korean"},    {"ru", "Russian"},    {"pt_BR", "Portuguese"}, {"es", "Spanish"},
      {"fr_CA", "French"},    {"it", "Italian"},    {"EN_us", "English"},  {"en.UTF-8", "English"},
      {"", "Unknown"},        {"xx", "Unknown"},    {"_DE", "Unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageNameFromLocale(c.code), c.name) << c.code;
}

// Keeps copies of the events, so they can be counted across polls after the frame's own list has
// been replaced.
struct Recorder : PlatformEventListener {
  std::vector<PlatformEvent> events;
  void OnPlatformEvent(const PlatformEvent& e) override { events.push_back(e); }
};

TEST(NullPlatform, LoweredResolutionKeepsTheWindowAndFollowsItsResizes) {
  NullPlatform p;
  p.SetScreen(1920, 1080);
  p.SetResolution(1280, 720);
  EXPECT_EQ(p.ScreenWidth(), 1280);
  EXPECT_EQ(p.ScreenHeight(), 720);
  EXPECT_EQ(p.DrawableWidth(), 1920);
  EXPECT_EQ(p.DrawableHeight(), 1080);

  Scene scene;
  // The lowered resolution is kept as a ratio, not a fixed size: 1280 / 1920 is 2/3, so a 960 x
  // 540 window gives 640 x 360.
  p.QueueResize(960, 540);
  p.OnPollInput(scene);
  EXPECT_EQ(p.ScreenWidth(), 640);
  EXPECT_EQ(p.ScreenHeight(), 360);
  ASSERT_EQ(p.EventsThisFrame().size(), 1u);
  EXPECT_EQ(p.EventsThisFrame()[0].type, PlatformEventType::Resized);
  // The event carries the scaled screen width, not the window's 960.
  EXPECT_EQ(p.EventsThisFrame()[0].width, 640);
}

TEST(NullPlatform, MapsWindowAndFingerPositionsToBottomLeftScreenPixels) {
  NullPlatform p;
  p.SetScreen(1920, 1080);
  p.SetResolution(1280, 720);
  Vec2 topLeft = p.WindowToScreen({0, 0});
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 720);
  // Scaled by 2/3 with y flipped: 960 * 2/3 = 640 and (1080 - 810) * 2/3 = 180.
  Vec2 mid = p.WindowToScreen({960, 810});
  EXPECT_FLOAT_EQ(mid.x, 640);
  EXPECT_FLOAT_EQ(mid.y, 180);
  // Finger positions run from 0 to 1 with y down, so y = 1 is the bottom edge and x is 0.25 * 1280
  // = 320.
  Vec2 finger = p.NormalizedToScreen({0.25f, 1.0f});
  EXPECT_FLOAT_EQ(finger.x, 320);
  EXPECT_FLOAT_EQ(finger.y, 0);

  // A high-density window: the mouse reports points, half the pixels.
  NullPlatform retina;
  retina.SetScreen(2560, 1440);
  retina.SetWindowPointSize(1280, 720);
  // Two pixels to a point: x is 640 * 2 = 1280, y is (720 - 180) * 2 = 1080.
  Vec2 centre = retina.WindowToScreen({640, 180});
  EXPECT_FLOAT_EQ(centre.x, 1280);
  EXPECT_FLOAT_EQ(centre.y, 1080);
}

TEST(NullPlatform, OrientationComesFromTheDeviceOrElseTheScreenShape) {
  NullPlatform p;
  p.SetScreen(1280, 720);
  EXPECT_TRUE(IsLandscape(p.Orientation()));
  p.SetScreen(1080, 2340);
  EXPECT_EQ(p.Orientation(), ScreenOrientation::Portrait);
  // The shape is still tall, so only the orientation passed in can give this answer.
  p.SetScreen(1080, 2340, ScreenOrientation::LandscapeRight);
  EXPECT_EQ(p.Orientation(), ScreenOrientation::LandscapeRight);
}

TEST(NullPlatform, BackgroundAndForegroundReachListenersOnceAndStayReadableForTheFrame) {
  Scene scene;
  // The cast holds because the Null mode is asked for here.
  auto& p = static_cast<NullPlatform&>(InstallPlatform(scene, {.mode = PlatformMode::Null}));
  Recorder rec;
  p.AddListener(&rec);

  p.QueueBackground(true);
  p.QueueBackground(true);  // already there: no second report
  p.OnPollInput(scene);
  EXPECT_TRUE(p.InBackground());
  ASSERT_EQ(p.EventsThisFrame().size(), 1u);
  EXPECT_EQ(p.EventsThisFrame()[0].type, PlatformEventType::EnteredBackground);

  p.OnPollInput(scene);  // next frame: nothing new
  EXPECT_TRUE(p.EventsThisFrame().empty());

  p.QueueBackground(false);
  p.OnPollInput(scene);
  EXPECT_FALSE(p.InBackground());
  // One background and one foreground event over three polls: the repeated request never reached
  // the listener.
  ASSERT_EQ(rec.events.size(), 2u);
  EXPECT_EQ(rec.events[1].type, PlatformEventType::EnteredForeground);

  // Removed before Quit, so the count staying at 2 below shows that a removed listener hears
  // nothing more.
  p.RemoveListener(&rec);
  p.Quit();
  EXPECT_TRUE(p.QuitRequested());
  EXPECT_EQ(rec.events.size(), 2u);
  EXPECT_EQ(p.EventsThisFrame().back().type, PlatformEventType::QuitRequested);
}

TEST(NullPlatform, ReportsTheIdentityAndFontsTheAppGaveIt) {
  Scene scene;
  PlatformOptions options{.mode = PlatformMode::Null};
  options.app = {"Lantern", "Moth Works", "2.5.1"};
  options.fonts.regular = "/fonts/a.ttf";
  Platform& p = InstallPlatform(scene, options);
  EXPECT_EQ(p.ProductName(), "Lantern");
  EXPECT_EQ(p.Organisation(), "Moth Works");
  EXPECT_EQ(p.Version(), "2.5.1");
  EXPECT_EQ(p.SystemFonts().regular, "/fonts/a.ttf");
}

TEST(NullPlatform, RecordsLinksAndReportsTheStateATestGaveIt) {
  Scene scene;
  InstallPlatform(scene, {.mode = PlatformMode::Null});
  auto* p = dynamic_cast<NullPlatform*>(scene.Get<Platform>());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->SystemLanguage(), "English");
  p->SetSystemLanguage("Japanese");
  EXPECT_EQ(p->SystemLanguage(), "Japanese");
  p->SetToday({2024, 2, 29});
  EXPECT_EQ(p->Today(), (LocalDate{2024, 2, 29}));
  EXPECT_TRUE(p->OpenURL("https://example.org/privacy"));
  p->SetOpenUrlResult(false);
  // A link that fails to open is still recorded, hence two entries below.
  EXPECT_FALSE(p->OpenURL("market://details?id=x"));
  EXPECT_EQ(p->OpenedUrls().size(), 2u);
  EXPECT_FALSE(p->HasGlContext());
}

// The date comes from the real clock, so only ranges can be checked. They still catch raw tm
// fields: a year counted from 1900 would read 124 for 2024, and a month counted from 0 would fail
// in January.
TEST(LocalDateToday, IsAPlausibleCalendarDate) {
  LocalDate d = LocalDateToday();
  EXPECT_GE(d.year, 2020);
  EXPECT_GE(d.month, 1);
  EXPECT_LE(d.month, 12);
  EXPECT_GE(d.day, 1);
  EXPECT_LE(d.day, 31);
}

}  // namespace
}  // namespace nl
