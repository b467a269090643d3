// The first-launch quality calibration: stage results, the level rule, a whole calibration behind the
// loading screen at several frame rates (each stage measured with its own level), slow frames that must
// not stall it, and later launches that never calibrate again.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/run/PlayerManager.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {
namespace {

using game::PlayerManager;

TEST(CalibrationStage, ResultIsTheTruncatedMeanOfItsSamples) {
  PlayerManager pm;
  pm.fpsArray.assign(25, 0);
  pm.fpsCountsActual = 24;
  for (int i = 0; i < 24; ++i) pm.fpsArray[i] = 30;
  EXPECT_EQ(pm.CalculateFps(), 30);
  pm.fpsArray[23] = 29;
  EXPECT_EQ(pm.CalculateFps(), 29);  // 719 / 24: below the target of 30
}

TEST(CalibrationStage, LevelIsTheBestStageThatReachedTheTarget) {
  struct Case {
    int fantastic, beautiful, good, simple, fast, level;
  };
  for (const Case& c : {Case{0, 28, 35, 0, 0, 3}, Case{0, 31, 35, 0, 0, 4}, Case{20, 0, 20, 0, 0, 0},
                        Case{30, 30, 30, 0, 0, 5}, Case{0, 0, 20, 30, 0, 2}, Case{0, 0, 20, 25, 31, 1},
                        Case{0, 0, 0, 0, 0, 0}}) {
    EXPECT_EQ(PlayerManager::CalibratedLevel(c.fantastic, c.beautiful, c.good, c.simple, c.fast, 30), c.level)
        << c.fantastic << " " << c.beautiful << " " << c.good << " " << c.simple << " " << c.fast;
  }
}

class Calibration : public GameFixture {
 protected:
  PlayerManager& Player() { return GetTagged<PlayerManager>("Player"); }
  int Quality() { return GetScene().Get<Renderer>()->GetQualityLevel(); }
  bool LoadingShown() {
    return Get<Image>("LoadingUzsklanda").Enabled() && Get<Text>("LoadingText").Enabled();
  }
  bool Tested() { return GetScene().GetPrefs().GetInt("orvik_QualityTested") == 1; }

  // Runs frames whose length may depend on the quality level in effect (a device that is slower at
  // higher levels) until the calibration ends, recording the level in effect while it samples.
  int RunCalibration(const std::function<float(int level)>& frameTime, int maxFrames = 4000) {
    int frames = 0;
    while (!Tested() && frames < maxFrames) {
      Frames(1, frameTime(Quality()));
      ++frames;
      if (Player().calculationActive) measured.push_back(Quality());
    }
    return frames;
  }
  // Levels in the order they were measured, one entry per stage.
  std::vector<int> Stages() const {
    std::vector<int> out;
    for (int l : measured)
      if (out.empty() || out.back() != l) out.push_back(l);
    return out;
  }
  std::vector<int> measured;
};

TEST_F(Calibration, FirstLaunchMeasuresBehindTheLoadingScreenAndStoresTheLevel) {
  Boot(kRunLevel);
  Frames(1);
  EXPECT_TRUE(LoadingShown());
  EXPECT_FLOAT_EQ(GlobalVolume(GetScene()), 0.0f);
  EXPECT_EQ(Quality(), 3);  // the menu applied the absent level 0, then the first stage applied Good

  RunCalibration([](int) { return 1.0f / 60.0f; });

  ASSERT_TRUE(Tested());
  EXPECT_EQ(Stages(), (std::vector<int>{3, 4}));
  EXPECT_NEAR(Player().goodFps, 60, 1);
  EXPECT_NEAR(Player().beautifulFps, 60, 1);
  Prefs saved = SavedPrefs(PrefsDir());  // written to disk at once
  EXPECT_EQ(saved.GetInt("orvik_QualityTested"), 1);
  EXPECT_EQ(saved.GetInt("orvik_qsLevel"), 4);
  EXPECT_EQ(saved.GetInt("orvik_qsLevelMax"), 4);
  EXPECT_FALSE(LoadingShown());
  EXPECT_FLOAT_EQ(GlobalVolume(GetScene()), 1.0f);
  EXPECT_TRUE(Player().qsChecked);
  EXPECT_FALSE(Player().calculationActive);

  // Later launches dismiss the loading screen in their first frame and never mute for a calibration.
  Restart(kRunLevel);
  Frames(1);
  EXPECT_FALSE(LoadingShown());
  EXPECT_TRUE(Player().qsChecked);
  EXPECT_FLOAT_EQ(GlobalVolume(GetScene()), 1.0f);
  EXPECT_EQ(Quality(), 4);
  Frames(300);
  EXPECT_FALSE(Player().calculationActive);
  EXPECT_FLOAT_EQ(GlobalVolume(GetScene()), 1.0f);
}

struct CardCase {
  const char* device;
  const char* hint;
  float (*frameTime)(int level);
};

class TitleCard : public Calibration, public ::testing::WithParamInterface<CardCase> {};

TEST_P(TitleCard, ShowsAHintInThePlayersLanguageAndABarThatFills) {
  const CardCase& c = GetParam();
  Boot(kRunLevel);
  GetScene().Get<NullPlatform>()->SetSystemLanguage(c.device);
  Frames(1);
  const Text& hint = Get<Text>("LoadingHint");
  const Image& bar = Get<Image>("LoadingProgress");
  EXPECT_TRUE(hint.Enabled() && bar.Enabled() && Get<Image>("LoadingProgressTrack").Enabled());
  EXPECT_EQ(hint.GetText(), c.hint);
  float fill = bar.FillAmount(), lowest = 1, highest = 0;
  for (int frames = 0; !Tested() && frames < 4000; ++frames) {
    Frames(1, c.frameTime(Quality()));
    if (Tested()) break;
    EXPECT_GE(bar.FillAmount(), fill) << "the bar never goes back";
    fill = bar.FillAmount();
    lowest = std::min(lowest, hint.color.a);
    highest = std::max(highest, hint.color.a);
  }
  ASSERT_TRUE(Tested());
  EXPECT_GT(fill, 0.6f) << "the bar is most of the way when the measuring ends";
  EXPECT_GT(highest - lowest, 0.3f) << "the hint moves while it waits";
  EXPECT_FALSE(hint.Enabled() || bar.Enabled() || Get<Image>("LoadingProgressTrack").Enabled());
  // A later launch has no card to explain.
  Restart(kRunLevel);
  Frames(1);
  EXPECT_FALSE(Get<Text>("LoadingHint").Enabled());
  EXPECT_FALSE(Get<Image>("LoadingProgress").Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TitleCard,
    ::testing::Values(CardCase{"German", "Das Haus wird vorbereitet...", [](int) { return 1.0f / 60.0f; }},
                      // slow at Good and Simple: the longest way, through Fast
                      CardCase{"Japanese", "家を準備しています…",
                               [](int level) { return level >= 2 ? 1.0f / 20.0f : 1.0f / 60.0f; }}));

TEST_F(Calibration, ADeviceTooSlowForGoodGoesDownThroughSimpleAndFast) {
  Boot(kRunLevel);
  // 20 frames per second from level 3 up, 45 below.
  RunCalibration([](int level) { return level >= 3 ? 0.05f : 1.0f / 45.0f; });
  ASSERT_TRUE(Tested());
  EXPECT_EQ(Stages(), (std::vector<int>{3, 2}));
  EXPECT_EQ(GetScene().GetPrefs().GetInt("orvik_qsLevel"), 2);
  EXPECT_EQ(GetScene().GetPrefs().GetInt("orvik_qsLevelMax"), 2);
}

TEST_F(Calibration, ADeviceSlowAtEveryLevelEndsAtFastest) {
  Boot(kRunLevel);
  RunCalibration([](int) { return 0.05f; });
  ASSERT_TRUE(Tested());
  EXPECT_EQ(Stages(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(GetScene().GetPrefs().GetInt("orvik_qsLevel"), 0);
  EXPECT_FALSE(LoadingShown());
}

TEST_F(Calibration, FramesOfASecondOrMoreStillEndIt) {
  Boot(kRunLevel);
  const int frames = RunCalibration([](int) { return 1.5f; }, 1000);
  ASSERT_TRUE(Tested()) << "still calibrating after " << frames << " frames";
  EXPECT_EQ(GetScene().GetPrefs().GetInt("orvik_qsLevel"), 0);
  EXPECT_FALSE(LoadingShown());
}

}  // namespace
}  // namespace nl::test
