// The end of a run on the small test house: the failure (screen, capture animation, sounds, timer),
// the success that lock-picking completes (screen, analytics, gate, ghost), the time display with its
// count-down and best-time rules, the task screen, and the words of the time header and the quit
// question, which keep the language of the launch.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/AnalyticsEvents.h"
#include "game/movement/Controls.h"
#include "game/movement/FirstPersonController.h"
#include "game/run/CompleteTextAnimation.h"
#include "game/text/GameplayTranslate.h"
#include "tests/game/house/GhostFixture.h"

namespace nl::test {
namespace {

using game::CompleteTextAnimation;

// Base of the end-of-run tests. Run starts a run, RanFor sets its age, and the tests then call
// GameOver or CompleteEscape directly and inspect the screens. RanFor must come after Run and just
// before the ending, because the clock keeps going with every frame.
class EndOfRun : public GhostFixture {
 protected:
  // `more` edits the preferences for the launch, which is how a test plants a best time or a
  // language.
  void Run(const std::function<void(Prefs&)>& more = {}) {
    Launch(1, kGhostLevel, 3, more);
    Play();
    Player().playerHidden = true;
  }
  CompleteTextAnimation& Display() { return Get<CompleteTextAnimation>("Internal"); }
  const std::string& TextOf(const std::string& name) { return Get<Text>(name).text; }
  // True only with all three flags on, so a false result proves just one of them off. Tests that
  // need a layer fully off check each flag.
  bool LayerOn(const std::string& name) {
    Canvas& c = Get<Canvas>(name);
    return c.drawing && c.scaling && c.hitTesting;
  }
  // The run has been going for `seconds` (and a little more, so truncation is clear of rounding).
  void RanFor(float seconds) {
    // A run's age is sessionTime plus the time since sessionTimeInit, so the first part is zeroed
    // and the second carries it all: RanFor(95) gives 95.25, which truncates to 95.
    Player().sessionTime = 0;
    Player().sessionTimeInit = Now() - seconds - 0.25f;
  }
  // Reads prefs.json afresh from disk, so it shows what was really written and not what the
  // running scene holds in memory.
  Prefs Saved() {
    Prefs p;
    p.Open((std::filesystem::path(PrefsDir()) / "prefs.json").string());
    return p;
  }
  size_t Completions() { return GetScene().Get<Analytics>()->CountOf(game::kLevelCompleteEvent); }
};

// Fractions are cut off, not rounded (59.9 gives 00:59), and minutes never roll over into hours:
// 3725 = 62 * 60 + 5 gives 62:05. From 100 minutes on the text simply grows wider.
TEST(TimeText, IsMinutesAndSecondsWithTwoDigitsAtLeast) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c : {Case{75, "01:15"}, Case{3725, "62:05"}, Case{0, "00:00"}, Case{59.9f, "00:59"},
                        Case{600, "10:00"}, Case{6000, "100:00"}, Case{60005, "1000:05"}})
    EXPECT_EQ(CompleteTextAnimation::GetTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(EndOfRun, ACaughtPlayerSeesTheCaptureAndTheFailureScreen) {
  Run();
  Seconds(3);
  // The age is worked out before GameOver, which must fold the running part into sessionTime as it
  // stops the timer.
  const float before = Player().sessionTime + (Now() - Player().sessionTimeInit);
  // Looped, so that the silence checked below comes from GameOver and not from the clip reaching
  // its end.
  Sound("Vaikymasis").SetLoop(true);
  Sound("Vaikymasis").Play();
  Player().GameOver();

  EXPECT_TRUE(Player().isGameOver);
  EXPECT_NEAR(Player().sessionTime, before, 1e-4f);
  EXPECT_FALSE(Player().TimerRunning());
  EXPECT_FALSE(Sound("Vaikymasis").IsPlaying());
  EXPECT_FALSE(Sound("Artumas").IsPlaying());
  EXPECT_TRUE(Sound("Pabaiga").IsPlaying());
  EXPECT_FALSE(Get<game::FirstPersonController>("Player").enableCamera);
  EXPECT_FALSE(Get<game::Controls>("Internal").controlsActive);
  Canvas& hud = Get<Canvas>("Canvas");
  EXPECT_FALSE(hud.drawing);
  EXPECT_FALSE(hud.hitTesting);
  EXPECT_TRUE(LayerOn("CanvasFail"));
  EXPECT_FALSE(LayerOn("CanvasSuccess"));
  EXPECT_TRUE(Get<Image>("EndingImage").Enabled());
  Animator& capture = Get<Animator>("PlayerCamera");
  EXPECT_TRUE(capture.Enabled());
  EXPECT_TRUE(capture.GetBool("EndAnim"));
  Frames(2);
  EXPECT_EQ(capture.CurrentState(), "Capture");
  // The failure fade takes ten seconds; no completion is reported and the best time is left alone.
  Seconds(5);
  // Five of the ten seconds have passed; the tolerance of 0.05 allows half a second either way.
  EXPECT_NEAR(Get<Image>("FadeImageFail").Alpha(), 0.5f, 0.05f);
  Seconds(5.2f);
  EXPECT_FLOAT_EQ(Get<Image>("FadeImageFail").Alpha(), 1);
  EXPECT_EQ(Completions(), 0u);
  EXPECT_FALSE(Saved().HasKey("orvik_bestTime"));
  EXPECT_FALSE(Display().animationIsActive);

  // The next run puts the capture back.
  Controls().OnClickQuitYesToMenu();
  Play();
  EXPECT_FALSE(capture.Enabled());
  EXPECT_FALSE(capture.GetBool("EndAnim"));
  EXPECT_EQ(capture.CurrentState(), "Idle");
  EXPECT_FALSE(Get<Image>("EndingImage").Enabled());
  EXPECT_FALSE(Player().isGameOver);
}

TEST_F(EndOfRun, PickingTheExitGateEndsTheRunInSuccess) {
  Run();
  Seconds(2);
  RanFor(95);
  // Set by hand in place of walking up to the gate, and needed before CompleteEscape, which opens
  // this door.
  Player().doorRef = &DoorOf("Door5");  // the gate whose lock was picked
  Player().CompleteEscape();

  EXPECT_FALSE(Player().TimerRunning());
  // The session keeps its fraction, while the display below works with whole seconds.
  EXPECT_NEAR(Player().sessionTime, 95.25f, 1e-3f);
  EXPECT_TRUE(Display().animationIsActive);
  EXPECT_EQ(Display().timeOverall, 95);
  EXPECT_TRUE(Sound("Pabaiga").IsPlaying());
  EXPECT_TRUE(Sound("DuruAtidarymas").IsPlaying());  // the gate opens (again)
  EXPECT_FALSE(Get<game::Controls>("Internal").controlsActive);
  EXPECT_TRUE(Ghost().isGameOover);
  EXPECT_TRUE(Agent().isStopped);
  EXPECT_TRUE(LayerOn("CanvasSuccess"));
  EXPECT_FALSE(Get<Canvas>("Canvas").drawing);
  EXPECT_FALSE(Get<Canvas>("Canvas").hitTesting);
  // Unlike drawing and hit testing, scaling stays on for the gameplay canvas after a success.
  EXPECT_TRUE(Get<Canvas>("Canvas").scaling);
  EXPECT_EQ(Completions(), 1u);
  EXPECT_EQ(GetScene().Get<Analytics>()->Events().back().params.front().second, "1");
  // The success fade takes two seconds, against ten for the failure: half after one second, full
  // by 2.1.
  Seconds(1);
  EXPECT_NEAR(Get<Image>("FadeImageSucess").Alpha(), 0.5f, 0.05f);
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(Get<Image>("FadeImageSucess").Alpha(), 1);
  ASSERT_TRUE(RunUntil([&] { return DoorOf("Door5").doorState; }, 1));
}

// One row of the best-time rules, with times in whole seconds. `shown` is the text on the success
// screen and `storedAfter` the value then on disk.
struct BestCase {
  const char* what;
  int stored;  // 0: none yet
  int run;
  const char* shown;
  int storedAfter;
};

class BestTime : public EndOfRun, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestTime, ShowsTheBestBeforeThisRunAndKeepsTheBetterOne) {
  const BestCase c = GetParam();
  Run([&](Prefs& p) {
    // With no earlier best the key is left out altogether, as before a first success.
    if (c.stored) p.SetInt("orvik_bestTime", c.stored);
  });
  RanFor(static_cast<float>(c.run));
  Player().CompleteEscape();
  EXPECT_EQ(TextOf("TextBestTime"), c.shown) << c.what;
  EXPECT_EQ(Saved().GetInt("orvik_bestTime"), c.storedAfter) << c.what;
  // The bar is a share of ten minutes, capped at full: a stored 80 fills 80 / 600, and a first
  // success of 95 fills 95 / 600 from its own time.
  EXPECT_FLOAT_EQ(Get<Image>("ImageTimeBest").fillAmount, std::min(1.0f, (c.stored ? c.stored : c.run) / 600.0f));
}

// The screen and the disk can differ: a run of 80 against a best of 95 shows 01:35 but stores 80.
// A first success of one second is shown yet not stored.
INSTANTIATE_TEST_SUITE_P(
    Rules, BestTime,
    ::testing::Values(BestCase{"the first success", 0, 95, "(01:35)", 95},
                      BestCase{"a first success under two seconds", 0, 1, "(00:01)", 0},
                      BestCase{"a slower success", 80, 95, "(01:20)", 80},
                      BestCase{"a faster success", 95, 80, "(01:35)", 80},
                      BestCase{"as fast as the best", 80, 80, "(01:20)", 80}));

TEST_F(EndOfRun, TheTimeCountsDownFromTenMinutesOneSecondAFrameToTheRunsTime) {
  Run();
  RanFor(590);
  Player().CompleteEscape();
  EXPECT_EQ(TextOf("TextTime"), "00:00");
  EXPECT_EQ(TextOf("TextTimeHeader"), "Time");
  EXPECT_FLOAT_EQ(Get<Image>("ImageTimeCurrent").fillAmount, 1);
  // The count starts at 600 and loses one per frame whatever the frame's length, so this frame
  // shows 599 and nine more reach 590.
  Frames(1);
  EXPECT_EQ(TextOf("TextTime"), "09:59");
  Frames(9);
  EXPECT_EQ(TextOf("TextTime"), "09:50");
  EXPECT_TRUE(Display().timeAnimActive);
  // The count reaches 590 while still active; it takes this eleventh frame to notice and stop.
  Frames(1);
  EXPECT_FALSE(Display().timeAnimActive);
  EXPECT_EQ(Display().timeActual, 590);
  EXPECT_FLOAT_EQ(Get<Image>("ImageTimeCurrent").fillAmount, 590.0f / 600);
  Frames(5);
  EXPECT_EQ(TextOf("TextTime"), "09:50");
}

TEST_F(EndOfRun, ARunOfElevenMinutesStopsTheCountDownAtTenMinutesAtOnce) {
  Run();
  RanFor(660);
  Player().CompleteEscape();
  // 600 is already below 660, so the first frame ends the count with the text at 10:00. Only the
  // count and the bars are capped; the best time shows and stores the full 660.
  Frames(1);
  EXPECT_FALSE(Display().timeAnimActive);
  EXPECT_EQ(TextOf("TextTime"), "10:00");
  EXPECT_FLOAT_EQ(Get<Image>("ImageTimeCurrent").fillAmount, 1);
  EXPECT_EQ(TextOf("TextBestTime"), "(11:00)");
  EXPECT_EQ(Saved().GetInt("orvik_bestTime"), 660);
}

TEST_F(EndOfRun, TheTaskScreenTakesThePlaceOfTheMenuAndGivesItBack) {
  // Launch without Play, so the menu is still up for the task screen to replace.
  Launch(1);
  Controls().ShowTask();
  EXPECT_TRUE(LayerOn("CanvasTask"));
  const Canvas& menu = Get<Canvas>("CanvasMenu");
  EXPECT_FALSE(menu.drawing || menu.scaling || menu.hitTesting);
  Controls().HideTask();
  EXPECT_TRUE(LayerOn("CanvasMenu"));
  const Canvas& task = Get<Canvas>("CanvasTask");
  EXPECT_FALSE(task.drawing || task.scaling || task.hitTesting);
}

// `code` is the stored language, `header` the word over the time and `question` the quit prompt.
struct LanguageCase {
  const char* code;
  const char* header;
  const char* question;
};

class EndWords : public EndOfRun, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(EndWords, FollowTheLanguageOfTheLaunch) {
  const LanguageCase c = GetParam();
  Launch(1, kGhostLevel, 3, [&](Prefs& p) { p.SetString("orvik_language", c.code); });
  EXPECT_EQ(TextOf("TextQuitToMenu"), c.question) << c.code;
  EXPECT_EQ(Display().timeText, c.header) << c.code;
  // Falling back to English for an unknown code such as "xx" must not overwrite the stored code.
  EXPECT_EQ(GetScene().GetPrefs().GetString("orvik_language"), c.code);
}

// The codes are the game's own, such as "jp" and "kr" where ISO 639 has "ja" and "ko". The French
// bytes are UTF-8 with no-break spaces; the literal is split before "de" and "au" because a hex
// escape would swallow those letters as digits.
INSTANTIATE_TEST_SUITE_P(
    Languages, EndWords,
    ::testing::Values(LanguageCase{"", "Time", "Quit to main menu?"},
                      LanguageCase{"en", "Time", "Quit to main menu?"},
                      LanguageCase{"ru", "время", "Вы уверены, что хотите выйти?"},
                      LanguageCase{"es", "Hora", "¿Salir al menú principal?"},
                      LanguageCase{"pr", "Tempo", "Sair para o menu principal?"},
                      LanguageCase{"de", "Zeit", "Beenden um zum Hauptmenü zurückkehren?"},
                      LanguageCase{"fr", "Temps",
                                   "\xC3\x8Ates-vous\xC2\xA0s\xC3\xBBr\xC2\xA0"
                                   "de\xC2\xA0que vouloir\xC2\xA0quitter\xC2\xA0"
                                   "au\xC2\xA0menu\xC2\xA0principal\xC2\xA0?"},
                      LanguageCase{"it", "Tempo", "Tornare al menu principale?"},
                      LanguageCase{"jp", "時間", "メインメニューに戻りますか？"},
                      LanguageCase{"kr", "타임", "메인 메뉴로 종료하시겠어요?"},
                      LanguageCase{"xx", "Time", "Quit to main menu?"}));

TEST_F(EndOfRun, TheHeaderAndTheQuitQuestionKeepTheLaunchLanguageAfterALanguageChange) {
  Run([](Prefs& p) { p.SetString("orvik_language", "de"); });
  Get<game::GameplayTranslate>("Internal").SetLanguage("fr");
  // Gives any per-frame text update a chance to run before the German question is checked.
  Frames(2);
  EXPECT_EQ(TextOf("TextQuitToMenu"), "Beenden um zum Hauptmenü zurückkehren?");
  RanFor(100);
  Player().CompleteEscape();
  // The header is first checked after the switch to French, so "Zeit" shows that it comes from the
  // word kept at launch.
  EXPECT_EQ(TextOf("TextTimeHeader"), "Zeit");
}

}  // namespace
}  // namespace nl::test
