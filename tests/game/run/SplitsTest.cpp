// Split times: the bookkeeping alone (a step is marked once, the stored text survives damage, the best
// per difficulty is kept only for a quicker run and never touches the overall best), then the recorded
// escape replayed on the house with captions on: every step of the chain marked in order, the success
// screen's column beside the best run's, and the keys a later launch reads.
#include <gtest/gtest.h>


#include "engine/core/Prefs.h"
#include "game/run/CompleteTextAnimation.h"
#include "game/run/RunSplits.h"
#include "tests/game/run/EscapeFixture.h"
#include "tests/game/run/EscapePilot.h"

namespace nl::test {
namespace {

using game::RunSplits;

TEST(RunSplitsBookkeeping, EachStepIsMarkedOnceAtItsFirstTime) {
  std::vector<float> s = RunSplits::Fresh();
  EXPECT_TRUE(RunSplits::Record(s, RunSplits::kNote, 12.7f));
  EXPECT_FALSE(RunSplits::Record(s, RunSplits::kNote, 30.0f)) << "reading the note again";
  EXPECT_TRUE(RunSplits::Record(s, RunSplits::kGate, 90.2f));
  EXPECT_FALSE(RunSplits::Record(s, RunSplits::kSteps, 1.0f));
  EXPECT_FALSE(RunSplits::Record(s, -1, 1.0f));
  EXPECT_EQ(RunSplits::Whole(s), (std::vector<int>{12, -1, -1, -1, -1, 90}));
  std::vector<float> empty;  // a run that never reset still records
  EXPECT_TRUE(RunSplits::Record(empty, RunSplits::kKey, 3));
  EXPECT_EQ(RunSplits::Whole(empty), (std::vector<int>{-1, -1, 3, -1, -1, -1}));
}

TEST(RunSplitsBookkeeping, StoredTextRoundTripsAndDamageReadsAsNotTaken) {
  const std::vector<int> s{5, 20, 33, 41, -1, 88};
  EXPECT_EQ(RunSplits::Encode(s), "5,20,33,41,-1,88");
  EXPECT_EQ(RunSplits::Decode(RunSplits::Encode(s)), s);
  struct Case {
    const char* text;
    std::vector<int> read;
  };
  for (const Case& c : {Case{"", {-1, -1, -1, -1, -1, -1}}, Case{"7", {7, -1, -1, -1, -1, -1}},
                        Case{"1,x,3,,-9,2", {1, -1, 3, -1, -1, 2}}, Case{"1,2,3,4,5,6,7,8", {1, 2, 3, 4, 5, 6}},
                        Case{"99999999999999,4", {-1, 4, -1, -1, -1, -1}}, Case{" 3,4 ", {-1, -1, -1, -1, -1, -1}}})
    EXPECT_EQ(RunSplits::Decode(c.text), c.read) << c.text;
}

TEST(RunSplitsBookkeeping, TheBestPerDifficultyIsKeptOnlyForAQuickerRun) {
  Prefs prefs;
  prefs.SetInt("orvik_bestTime", 77);
  const std::vector<float> run{10, 20, 30, 40, 50, 60.5f};
  struct Case {
    int difficulty, time;
    bool kept;
    int bestAfter;
  };
  const Case cases[] = {{1, 60, true, 60},  {1, 61, false, 60}, {1, 60, false, 60}, {1, 45, true, 45},
                        {1, 1, false, 45},  {2, 90, true, 90},  {4, 10, false, 0},  {-1, 10, false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(RunSplits::StoreIfBest(prefs, c.difficulty, c.time, run), c.kept) << c.difficulty << " " << c.time;
    EXPECT_EQ(RunSplits::Stored(prefs, c.difficulty).time, c.bestAfter) << c.difficulty << " " << c.time;
  }
  EXPECT_EQ(prefs.GetString("orvik_bestSplits1"), "10,20,30,40,50,60");
  EXPECT_EQ(RunSplits::Stored(prefs, 1).splits, (std::vector<int>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(prefs.GetInt("orvik_bestTime0"), 0);
  EXPECT_EQ(prefs.GetInt("orvik_bestTime3"), 0);
  EXPECT_EQ(prefs.GetInt("orvik_bestTime"), 77) << "the overall best is not this bookkeeping's";
}

class SplitsOnTheHouse : public EscapeFixture {
 protected:
  // Replays the recorded escape at difficulty 0 on a launch with `seed` written into the store first.
  void ReplayEscape(const std::function<void(Prefs&)>& seed) {
    LaunchForEscape(0, 1, [&](Prefs& p) {
      p.SetInt("orvik_captions", 1);
      seed(p);
    });
    ReplayScript("tests/fixtures/game/run/escape_difficulty0.txt");
    ASSERT_TRUE(CanvasOn("CanvasSuccess"));
  }
  static std::string Clock(int s) { return game::CompleteTextAnimation::GetTimeText(static_cast<float>(s)); }
};

TEST_F(SplitsOnTheHouse, TheEscapeMarksEveryStepInOrderAndKeepsTheQuickerBest) {
  // A slow best at this difficulty and a best at another that must stay as it is.
  ReplayEscape([](Prefs& p) {
    p.SetInt("orvik_bestTime0", 900);
    p.SetString("orvik_bestSplits0", "100,200,300,400,500,900");
    p.SetInt("orvik_bestTime2", 50);
    p.SetString("orvik_bestSplits2", "1,2,3,4,5,50");
  });
  game::PlayerManager& player = Player();
  const std::vector<int> mine = RunSplits::Whole(player.splits);
  for (int i = 0; i < RunSplits::kSteps; ++i) {
    ASSERT_GE(mine[static_cast<size_t>(i)], 0) << RunSplits::kStepKeys[static_cast<size_t>(i)];
    if (i > 0) {
      EXPECT_LE(player.splits[static_cast<size_t>(i - 1)], player.splits[static_cast<size_t>(i)]) << i;
    }
  }
  const int seconds = static_cast<int>(player.sessionTime);
  EXPECT_EQ(mine[RunSplits::kGate], seconds) << "the gate is the run's time";

  // The column: the step's name, this run's time, the best run's time before this run counted.
  EXPECT_EQ(TextOf("TextSplitsHeader"), "Splits");
  EXPECT_EQ(TextOf("TextSplitName0"), "Note");
  EXPECT_EQ(TextOf("TextSplitName3"), "Key door");
  const int before[] = {100, 200, 300, 400, 500, 900};
  for (int i = 0; i < RunSplits::kSteps; ++i) {
    EXPECT_EQ(TextOf("TextSplitTime" + std::to_string(i)), Clock(mine[static_cast<size_t>(i)])) << i;
    EXPECT_EQ(TextOf("TextSplitBest" + std::to_string(i)), Clock(before[i])) << i;
  }
  EXPECT_EQ(player.bestTimeShown, 900);

  const Prefs saved = SavedPrefs(PrefsDir());
  EXPECT_EQ(saved.GetInt("orvik_bestTime0"), seconds);
  EXPECT_EQ(saved.GetString("orvik_bestSplits0"), RunSplits::Encode(mine));
  EXPECT_EQ(saved.GetInt("orvik_bestTime2"), 50);
  EXPECT_EQ(saved.GetString("orvik_bestSplits2"), "1,2,3,4,5,50");
  EXPECT_EQ(saved.GetInt("orvik_bestTime"), seconds) << "the overall best as before: the first success sets it";
}

TEST_F(SplitsOnTheHouse, AFirstSuccessShowsItsOwnSplitsAsTheBest) {
  ReplayEscape([](Prefs&) {});
  const std::vector<int> mine = RunSplits::Whole(Player().splits);
  for (int i = 0; i < RunSplits::kSteps; ++i)
    EXPECT_EQ(TextOf("TextSplitBest" + std::to_string(i)), Clock(mine[static_cast<size_t>(i)])) << i;
  EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_bestTime0"), static_cast<int>(Player().sessionTime));
}

}  // namespace
}  // namespace nl::test
