// A run from the menu and back: Play, pausing with the quit-to-menu dialog, the run timer, the return to
// the menu, and the ghost proximity loops, on a small level driven by scripted taps.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Camera.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/common/AnalyticsEvents.h"
#include "game/common/StoredKeys.h"
#include "game/movement/CameraMenu.h"
#include "game/movement/Controls.h"
#include "game/movement/FirstPersonController.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/MenuManager.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {
namespace {

using game::GameplayControls;
using game::MenuManager;
using game::PlayerManager;

// These cases boot a small level on seeded preferences and follow a run from Play through pauses
// to its return to the menu. Taps go through the widgets, while direct calls to the controls or
// the player skip the frames a tap takes. The results are read from the player's timer and loop
// flags, the cameras, canvases and sound sources, and the preferences on disk. Launch has to come
// before any accessor, since it builds the scene they search, and the run checks need Play tapped
// first.
class RunLifecycle : public GameFixture {
 protected:
  // The default quality level is below 5, the level at which the bloom cases expect the effect.
  void Launch(int qualityLevel = 3) {
    SeedPrefs(PrefsDir(), [&](Prefs& p) {
      p.SetInt("orvik_QualityTested", 1);  // no calibration behind these runs
      p.SetInt("orvik_qsLevel", qualityLevel);
    });
    Boot(kRunLevel);
    Frames(2);
  }
  void Tap(const std::string& widget) {
    TapWidget(GetScene(), [this](int n) { Frames(n); }, widget);
  }
  PlayerManager& Player() { return GetTagged<PlayerManager>("Player"); }
  GameplayControls& Controls() { return Get<GameplayControls>("Internal"); }
  MenuManager& Menu() { return Get<MenuManager>("Internal"); }
  bool CanvasOn(const std::string& name) {
    Canvas& c = Get<Canvas>(name);
    // On means drawing, scaling and taking hits together. A false result therefore says that at
    // least one of the three is off, not that all are.
    return c.drawing && c.scaling && c.hitTesting;
  }
  template <class T>
  bool Enabled(const std::string& object) {
    return Get<T>(object).Enabled();
  }
};

TEST_F(RunLifecycle, PlaySwitchesToTheGameplayCameraAndScreenAndCountsThePlay) {
  Launch();
  ASSERT_TRUE(CanvasOn("CanvasMenu"));
  // Before Play either the controller's camera switch or the camera component may be on, but not
  // both.
  ASSERT_FALSE(Get<game::FirstPersonController>("Player").enableCamera && Enabled<Camera>("PlayerCamera"));

  Tap("ButtonPlay");

  EXPECT_FALSE(Enabled<Camera>("CameraMenu"));
  EXPECT_FALSE(Enabled<AudioListener>("CameraMenu"));
  EXPECT_FALSE(Enabled<game::CameraMenu>("CameraMenu"));
  EXPECT_FALSE(Enabled<BloomEffect>("CameraMenu"));
  EXPECT_TRUE(Enabled<Camera>("PlayerCamera"));
  EXPECT_TRUE(Enabled<AudioListener>("PlayerCamera"));
  EXPECT_TRUE(CanvasOn("Canvas"));
  for (const char* off : {"CanvasMenu", "CanvasSuccess", "CanvasFail", "CanvasTask", "CanvasSeifas"})
    EXPECT_FALSE(CanvasOn(off)) << off;
  EXPECT_FALSE(Enabled<Image>("ButtonOpen"));
  EXPECT_FALSE(Enabled<Image>("ButtonHide"));
  EXPECT_TRUE(Get<game::Controls>("Internal").controlsActive);
  EXPECT_TRUE(Player().TimerRunning());

  // The count is on disk at once, not only at the end of the launch.
  EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_playClicked"), 1);
  auto* analytics = GetScene().Get<Analytics>();
  ASSERT_NE(analytics, nullptr);
  // Exactly one event: a Play that reported its start twice would fail here.
  ASSERT_EQ(analytics->CountOf(game::kLevelStartEvent), 1u);
}

class BloomAtPlay : public RunLifecycle, public ::testing::WithParamInterface<int> {};

TEST_P(BloomAtPlay, IsOnlyOnAtTheTopLevelWhenARunStartsAndEnds) {
  const int level = GetParam();
  Launch(level);
  Tap("ButtonPlay");
  EXPECT_EQ(Enabled<BloomEffect>("PlayerCamera"), level == 5);
  EXPECT_FALSE(Enabled<BloomEffect>("CameraMenu"));
  // The handlers are called directly, in the order the dialog imposes, so the bloom state is read
  // with no frame in between. At level 5 the effect passes from the player's camera back to the
  // menu's; at level 4 both stay off.
  Controls().ShowQuitDialogMenu();
  Controls().OnClickQuitYesToMenu();
  EXPECT_FALSE(Enabled<BloomEffect>("PlayerCamera"));
  EXPECT_EQ(Enabled<BloomEffect>("CameraMenu"), level == 5);
}

INSTANTIATE_TEST_SUITE_P(Levels, BloomAtPlay, ::testing::Values(4, 5));

TEST_F(RunLifecycle, TheTimerCountsOnlyRunningTimeAndEachStretchOnce) {
  Launch();
  Tap("ButtonPlay");
  // This is the clock time at which the current stretch began, while sessionTime holds the
  // stretches already closed.
  const float started = Player().sessionTimeInit;
  Seconds(3);
  Tap("ButtonQuitToMenu");  // pauses the run
  EXPECT_TRUE(Menu().quitDialogActive);
  EXPECT_FALSE(Get<game::Controls>("Internal").controlsActive);
  const float firstStretch = Player().sessionTime;
  // The tap runs further frames after the pause, so the clock is already past the end of the
  // stretch. Taking off three frames with a tolerance of 2.5 accepts a pause between half a frame
  // and five and a half frames ago.
  EXPECT_NEAR(firstStretch, GetScene().GetClock().Now() - started - 3 * kFrame, 2.5 * kFrame);
  Seconds(2);
  Controls().PauseGame();  // a second pause while paused adds nothing
  EXPECT_FLOAT_EQ(Player().sessionTime, firstStretch);
  Seconds(1);
  Tap("ButtonQuitNoToMenu");  // resumes
  EXPECT_FALSE(Menu().quitDialogActive);
  EXPECT_TRUE(Get<game::Controls>("Internal").controlsActive);
  // Resuming sets a new starting time, so the paused seconds before it fall outside the second
  // stretch.
  const float resumed = Player().sessionTimeInit;
  Seconds(1);
  Player().StopTimer();
  Player().PauseGame();  // the end of a run pauses after stopping the timer
  // No frame runs after the timer stops, so the sum can be checked closely. If the pause after the
  // stop closed the stretch again, the second one would count twice.
  EXPECT_NEAR(Player().sessionTime, firstStretch + (GetScene().GetClock().Now() - resumed), 1e-4f);
  // Three seconds before the pause and one after it make 4, plus a few frames spent in taps.
  // Counting the three paused seconds as well would give about 7.
  EXPECT_NEAR(Player().sessionTime, 4.0f + 6 * kFrame, 3 * kFrame);
}

TEST_F(RunLifecycle, QuitToMenuPutsThePlayerBackAtTheStartBehindTheMenu) {
  Launch();
  const Vec3 start = Player().startPos;
  Tap("ButtonPlay");
  // Five metres from the start, so the position check after quitting can only pass if the player
  // was moved back.
  Obj("Player").GetTransform().SetPosition(start + Vec3{4, 0, 3});
  Frames(2);
  Tap("ButtonQuitToMenu");
  ASSERT_TRUE(Enabled<Image>("DialogQuitToMenu"));
  Tap("ButtonQuitYesToMenu");

  const Vec3 at = Obj("Player").GetTransform().Position();
  EXPECT_NEAR(at.x, start.x, 1e-3f);
  EXPECT_NEAR(at.z, start.z, 1e-3f);
  EXPECT_FALSE(Menu().quitDialogActive);
  EXPECT_FALSE(Enabled<Image>("DialogQuitToMenu"));
  // Hiding the dialog's picture is not enough: its Yes button must also stop being selectable.
  EXPECT_FALSE(Enabled<Selectable>("ButtonQuitYesToMenu"));
  EXPECT_TRUE(CanvasOn("CanvasMenu"));
  EXPECT_FALSE(CanvasOn("Canvas"));
  EXPECT_TRUE(Enabled<Camera>("CameraMenu"));
  EXPECT_TRUE(Enabled<AudioListener>("CameraMenu"));
  EXPECT_TRUE(Enabled<game::CameraMenu>("CameraMenu"));
  EXPECT_FALSE(Enabled<AudioListener>("PlayerCamera"));
  EXPECT_FALSE(Get<game::FirstPersonController>("Player").enableCamera);
  EXPECT_FALSE(Player().TimerRunning());

  // The next Play starts a clean run with the timer at zero.
  Seconds(1);
  Tap("ButtonPlay");
  // The new stretch is not added to sessionTime until it is closed, so the value is still zero
  // although the tap has run frames. Time left from the first run would show here.
  EXPECT_LT(Player().sessionTime, 1e-6f);
  EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_playClicked"), 2);
}

TEST_F(RunLifecycle, LeavingTheScreenPausesTheRunAndComingBackResumesIt) {
  Launch();
  Tap("ButtonPlay");
  auto* device = GetScene().Get<NullPlatform>();
  // The change is only queued here, and the next frame delivers it, so each switch is followed by
  // one frame before the checks.
  device->QueueBackground(true);
  Frames(1);
  EXPECT_FALSE(Player().TimerRunning());
  EXPECT_FALSE(Get<game::Controls>("Internal").controlsActive);
  device->QueueBackground(false);
  Frames(1);
  EXPECT_TRUE(Player().TimerRunning());
  EXPECT_TRUE(Get<game::Controls>("Internal").controlsActive);

  // A run a dialog paused stays paused when the app comes back.
  Controls().ShowQuitDialogMenu();
  // This time the run was already paused when the app left the screen. Coming back may undo only a
  // pause that leaving caused, so the timer must stay stopped.
  device->QueueBackground(true);
  Frames(1);
  device->QueueBackground(false);
  Frames(1);
  EXPECT_FALSE(Player().TimerRunning());
  EXPECT_TRUE(Menu().quitDialogActive);
}

struct Proximity {
  const char* what;
  Vec3 ghostOffset;  // from the player's feet
  bool chasing;      // the close loop runs
  bool nearby;       // the near loop runs
};

class ProximityLoops : public RunLifecycle, public ::testing::WithParamInterface<Proximity> {};

TEST_P(ProximityLoops, PlayByDistanceAndFloor) {
  const Proximity& c = GetParam();
  Launch();
  Tap("ButtonPlay");
  PlayerManager& player = Player();
  // The seeded preferences set no difficulty, and at 0 no loop would play, so it is set here
  // before the ghost is placed.
  player.difficultyLevel = 1;
  Frames(10);  // the capsule settles on the ground
  const Vec3 p = Obj("Player").GetTransform().Position();
  Obj("Enemy").GetTransform().SetPosition(p + c.ghostOffset);
  // The first frame starts a loop and the second sets its pitch, so one frame would be too few for
  // the pitch check.
  Frames(2);
  AudioSource& close = Get<AudioSource>("SoundChasing");
  AudioSource& near = Get<AudioSource>("SoundNearby");
  EXPECT_EQ(player.isChasingPlaying, c.chasing);
  EXPECT_EQ(player.isNearbyPlaying, c.nearby);
  // Playing alone is not enough, since a loop that was let go keeps sounding to its end with
  // looping off.
  EXPECT_EQ(close.IsPlaying() && close.loop, c.chasing);
  EXPECT_EQ(near.IsPlaying() && near.loop, c.nearby);
  const float d = c.ghostOffset.Length();
  if (c.nearby) {  // set from the second frame on
    // The pitch falls in a straight line with distance, from 1.8 at 0 to 1.0 at 12 metres. At 5
    // metres it is 1.8 - 0.333, about 1.467, and at 11.9 about 1.007.
    EXPECT_NEAR(near.pitch, 1.8f - 0.8f * d / 12.0f, 1e-4f);
  }
  if (!c.chasing && !c.nearby) {
    EXPECT_FLOAT_EQ(close.pitch, 1);
    EXPECT_FLOAT_EQ(near.pitch, 1);
  }
}

// The distances sit on both sides of each limit: 4.9 is close but 5 is already near, and 11.9 is
// near but 12 is silent. The upstairs rows are about 3.9 and 8.4 metres away, inside the two
// ranges, so only the floor silences them.
INSTANTIATE_TEST_SUITE_P(
    Distances, ProximityLoops,
    ::testing::Values(Proximity{"close", {4.9f, 0, 0}, true, false}, Proximity{"five", {0, 0, 5}, false, true},
                      Proximity{"near", {11.9f, 0, 0}, false, true}, Proximity{"twelve", {0, 0, 12}, false, false},
                      Proximity{"close upstairs", {3, 2.5f, 0}, false, false},
                      Proximity{"near upstairs", {8, 2.5f, 0}, false, false}),
    [](const auto& info) {
      // A test name may not contain spaces, so "close upstairs" becomes close_upstairs. The names
      // must also stay different from each other.
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(RunLifecycle, LeavingTheCloseRangeLetsTheLoopFinishInsteadOfCuttingIt) {
  Launch();
  Tap("ButtonPlay");
  Player().difficultyLevel = 2;
  Frames(10);
  const Vec3 p = Obj("Player").GetTransform().Position();
  Obj("Enemy").GetTransform().SetPosition(p + Vec3{2, 0, 0});
  Frames(2);
  // Twenty metres is beyond both ranges, so the near loop does not take over and only the ending
  // of the close loop is seen.
  Obj("Enemy").GetTransform().SetPosition(p + Vec3{20, 0, 0});
  Frames(2);
  AudioSource& close = Get<AudioSource>("SoundChasing");
  EXPECT_FALSE(Player().isChasingPlaying);
  // Leaving the range clears the looping but does not stop the source, so the clip plays on to its
  // end. The last check needs a clip longer than the frames run since it started.
  EXPECT_FALSE(close.loop);
  EXPECT_TRUE(close.IsPlaying());
}

TEST_F(RunLifecycle, NoProximitySoundWithoutAGhost) {
  Launch();
  Tap("ButtonPlay");
  Player().difficultyLevel = 0;
  // One metre is well inside the close range, so difficulty 0 is the only thing that keeps the
  // loop silent.
  Obj("Enemy").GetTransform().SetPosition(Obj("Player").GetTransform().Position() + Vec3{1, 0, 0});
  Frames(3);
  EXPECT_FALSE(Player().isChasingPlaying);
  EXPECT_FALSE(Get<AudioSource>("SoundChasing").IsPlaying());
}

}  // namespace
}  // namespace nl::test
