// The failure screen on the house: it names what ended the run in the player's language (the ghost's
// catch, the trap corridor's pit, a cause the screen does not know), and its Play again, tapped through
// the input layer, starts a new run at once.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/house/GhostFixture.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {
namespace {

const char* const kHouse = "assets/levels/house.json";

class FailureScreen : public GhostFixture {
 protected:
  void Run(const std::string& language, int difficulty = 1) {
    Launch(difficulty, kHouse, 0, [&](Prefs& p) { p.SetString("orvik_language", language); });
    Play();
  }
  const std::string& TextOf(const std::string& name) { return Get<Text>(name).GetText(); }
  void Tap(const std::string& name) {
    TapWidget(GetScene(), [this](int n) { Frames(n); }, name);
  }
};

struct CauseCase {
  const char* language;
  const char* cause;  // given before GameOver; null: nothing given
  const char* shown;
  const char* playAgain;
  const char* menu;
};

class FailureCause : public FailureScreen, public ::testing::WithParamInterface<CauseCase> {};

TEST_P(FailureCause, TheScreenSaysWhatEndedTheRunAndTheNextFailureIsTheGhostsAgain) {
  const CauseCase& c = GetParam();
  Run(c.language);
  Frames(10);
  if (c.cause) Player().SetGameOverCause(c.cause);
  Player().GameOver();
  Frames(2);
  ASSERT_TRUE(Get<Canvas>("CanvasFail").Draws());
  EXPECT_TRUE(Get<Text>("TextFailCause").Enabled());
  EXPECT_EQ(TextOf("TextFailCause"), c.shown);
  EXPECT_EQ(Controls().failCause, c.shown);
  EXPECT_EQ(TextOf("TextFailPlayAgain"), c.playAgain);
  EXPECT_EQ(TextOf("TextFailMenu"), c.menu);
  EXPECT_EQ(Player().gameOverCause, "caught") << "a cause tells of one failure only";

  // Back to the menu by its button, a new run, and a failure nobody explains: the ghost's.
  Tap("ButtonFailMenu");
  EXPECT_TRUE(Get<Canvas>("CanvasMenu").Draws());
  EXPECT_FALSE(Get<Canvas>("CanvasFail").Draws());
  Play();
  Player().GameOver();
  Frames(2);
  const char* caught = std::string(c.language) == "jp" ? "幽霊に捕まった。"
                       : std::string(c.language) == "de" ? "Der Geist hat dich erwischt."
                                                          : "The ghost caught you.";
  EXPECT_EQ(TextOf("TextFailCause"), caught);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailureCause,
    ::testing::Values(CauseCase{"en", nullptr, "The ghost caught you.", "Play again", "Menu"},
                      CauseCase{"jp", "pit", "穴に落ちた。", "もう一度プレイ", "メニュー"},
                      CauseCase{"de", "pit", "Du bist in die Grube gefallen.", "Nochmal spielen", "Menü"},
                      // an unknown cause is not left blank: the screen falls back to the ghost
                      CauseCase{"en", "drowned", "The ghost caught you.", "Play again", "Menu"}));

TEST_F(FailureScreen, CaughtByTheGhostThenPlayAgainStartsANewRunAtOnce) {
  Run("ru", 3);
  Obj("Player").GetTransform().SetPosition(Obj("Kambariai/Prieangis").GetTransform().Position() +
                                           Vec3{0, 0.79f, 0});
  ASSERT_TRUE(RunUntil([&] { return Player().isGameOver; }, 60));
  Frames(30);
  EXPECT_EQ(TextOf("TextFailCause"), "Призрак поймал вас.");
  Animator& capture = Get<Animator>("PlayerCamera");
  EXPECT_EQ(capture.CurrentState(), "Capture");

  Tap("ButtonFailPlayAgain");
  EXPECT_FALSE(Player().isGameOver);
  EXPECT_TRUE(Player().TimerRunning());
  EXPECT_FALSE(Get<Canvas>("CanvasFail").Draws());
  EXPECT_FALSE(Get<Canvas>("CanvasMenu").Draws());
  EXPECT_FALSE(Get<Canvas>("CanvasTask").Draws());
  EXPECT_TRUE(Get<Canvas>("Canvas").Draws());
  EXPECT_FALSE(capture.GetBool("EndAnim"));
  EXPECT_FALSE(Get<Image>("EndingImage").Enabled());
  // the player is back at the start and can be caught again
  EXPECT_LT(Distance(Obj("Player").GetTransform().Position(), Player().startPos), 0.5f);
  EXPECT_FALSE(Ghost().isGameOover);
}

}  // namespace
}  // namespace nl::test
