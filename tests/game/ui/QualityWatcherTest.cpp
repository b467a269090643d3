// The quality that follows the frame rate: scripted frame times through the watcher alone (a sustained
// slow stretch steps down once, a single long frame does not, a stretch that recovers starts over),
// then on the house during a run (the level below applied, the stored one kept, the information line,
// the setting that turns it off, no watching before the calibration) and back at the menu, where the
// quality dialog offers the lower level and only the player's pick is stored.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "game/ui/QualityWatcher.h"
#include "tests/game/run/EscapeFixture.h"

namespace nl::test {
namespace {

using game::QualityWatcher;

constexpr float kFast = 1.0f / 60.0f;
constexpr float kSlow = 1.0f / 20.0f;  // over every level's budget

// Frames of `seconds` each for `total` seconds; how many of them stepped down.
int Feed(QualityWatcher& w, float seconds, float total, int level = 3) {
  int steps = 0;
  for (float t = 0; t < total; t += seconds) steps += w.Observe(seconds, level) ? 1 : 0;
  return steps;
}

TEST(QualityWatcherAlone, ASustainedSlowStretchStepsDownOnceAndOnlyOnce) {
  QualityWatcher w;
  EXPECT_EQ(Feed(w, kFast, 10), 0);
  // slow frames must fill half the window before the median turns slow, then stay for sustainSeconds
  EXPECT_EQ(Feed(w, kSlow, w.sustainSeconds - 0.5f), 0);
  EXPECT_EQ(Feed(w, kSlow, w.windowFrames * kSlow + 1), 1);
  EXPECT_EQ(Feed(w, kSlow, 30), 0) << "once per run";
  EXPECT_TRUE(w.steppedThisRun);
}

TEST(QualityWatcherAlone, ALongFrameOrAShortSlowPatchDoesNot) {
  struct Case {
    const char* what;
    float slowFrame;
    float slowFor;
  };
  for (const Case& c : {Case{"one frame of a whole second", 1.0f, 1.0f}, Case{"one frame of ten", 10.0f, 10.0f},
                        Case{"a slow patch shorter than the sustain", kSlow, 3.0f}}) {
    QualityWatcher w;
    int steps = Feed(w, kFast, 5);
    for (int round = 0; round < 5; ++round) {
      steps += Feed(w, c.slowFrame, c.slowFor);
      steps += Feed(w, kFast, 5);
    }
    EXPECT_EQ(steps, 0) << c.what;
    EXPECT_EQ(w.slowSeconds, 0) << c.what;
  }
}

TEST(QualityWatcherAlone, TheLowestLevelHasNothingBelow) {
  QualityWatcher w;
  EXPECT_EQ(Feed(w, kSlow, 60, 0), 0);
}

class QualityWatch : public EscapeFixture {
 protected:
  void LaunchAt(int level, int tested = 1, int autoQuality = -1) {
    SeedPrefs(PrefsDir(), [&](Prefs& p) {
      p.SetInt("orvik_QualityTested", tested);
      p.SetInt("orvik_firstTime", 1);
      p.SetInt("orvik_difficulty", 0);
      p.SetInt("orvik_qsLevel", level);
      p.SetInt("orvik_qsLevelMax", level);
      if (autoQuality >= 0) p.SetInt("orvik_autoQuality", autoQuality);
    });
    Boot(kHouseLevel);
    Frames(3);
  }
  int Drawn() { return GetScene().Get<Renderer>()->GetQualityLevel(); }
  int Stored() { return GetScene().GetPrefs().GetInt("orvik_qsLevel"); }
  QualityWatcher& Watcher() { return Get<QualityWatcher>("Internal"); }
};

TEST_F(QualityWatch, ASlowRunStepsDownOnceSaysSoAndKeepsTheStoredLevel) {
  LaunchAt(4);
  Play();
  ASSERT_EQ(Drawn(), 4);
  Seconds(3, kFast);
  EXPECT_TRUE(Watcher().watching);
  EXPECT_EQ(Drawn(), 4);
  float slow = 0;
  for (; slow < 12 && Drawn() == 4; slow += kSlow) Frames(1, kSlow);
  ASSERT_EQ(Drawn(), 3);
  EXPECT_GT(slow, Watcher().sustainSeconds);
  EXPECT_EQ(Stored(), 4);
  EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_qsLevel"), 4);
  EXPECT_TRUE(TextShown("TextInfo"));
  EXPECT_EQ(TextOf("TextInfo"), "Quality lowered to Good for a smoother game.");
  Seconds(20, kSlow);
  EXPECT_EQ(Drawn(), 3) << "one step a run";
  Seconds(10, kFast);
  EXPECT_EQ(Drawn(), 3) << "never back up during the run";
}

TEST_F(QualityWatch, FramesOfSecondsEachStepDownToo) {
  // beyond the clock's cap of a frame: the watcher reads the frame time before the cap
  LaunchAt(3);
  Play();
  Frames(150, 1.5f);
  EXPECT_EQ(Drawn(), 2);
  EXPECT_EQ(Stored(), 3);
}

TEST_F(QualityWatch, PausesInTheRunDoNotStartTheWindowOver) {
  // slow stretches broken by short pauses (the note, a dialog) add up as one stretch
  LaunchAt(3);
  Play();
  for (int i = 0; i < 6 && Drawn() == 3; ++i) {
    Seconds(3, kSlow);
    Tap("ButtonSensitivity");
    Tap("ButtonCancelSensitivity");
  }
  EXPECT_EQ(Drawn(), 2);
}

TEST_F(QualityWatch, SwitchedOffItNeverSteps) {
  LaunchAt(4, 1, 0);
  Play();
  Seconds(30, kSlow);
  EXPECT_FALSE(Watcher().watching);
  EXPECT_EQ(Drawn(), 4);
  EXPECT_EQ(Watcher().suggestedLevel, -1);
}

TEST_F(QualityWatch, TheFirstLaunchsCalibrationIsLeftToItself) {
  LaunchAt(4, 0);
  for (int i = 0; i < 8 * 20; ++i) {
    Frames(1, kSlow);
    ASSERT_FALSE(Watcher().watching);
  }
  EXPECT_EQ(Watcher().suggestedLevel, -1);
}

class QualityOffer : public QualityWatch, public ::testing::WithParamInterface<bool> {};

TEST_P(QualityOffer, BackAtTheMenuOnlyThePlayersPickIsStored) {
  const bool agree = GetParam();
  LaunchAt(3);
  Play();
  Seconds(12, kSlow);
  ASSERT_EQ(Drawn(), 2);
  Tap("ButtonQuitToMenu");
  Tap("ButtonQuitYesToMenu");
  Frames(3);
  ASSERT_TRUE(Watcher().offered) << "the quality dialog offers the lower level";
  EXPECT_TRUE(ImageShown("DialogQuality"));
  EXPECT_EQ(Stored(), 3);
  Tap(agree ? "ButtonSimple" : "ButtonQualityNo");
  Frames(2);
  EXPECT_FALSE(Watcher().offered);
  EXPECT_EQ(Stored(), agree ? 2 : 3);
  EXPECT_EQ(Drawn(), agree ? 2 : 3);
  EXPECT_EQ(Watcher().suggestedLevel, -1);
}

INSTANTIATE_TEST_SUITE_P(Answer, QualityOffer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Agrees" : "Declines"; });

}  // namespace
}  // namespace nl::test
