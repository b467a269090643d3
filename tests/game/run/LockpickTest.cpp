// Picking the exit gate's lock on the house by holding the unlock button: a hold released early loses
// everything, a full hold completes one frame after the fill is full and ends the run in success, and
// at difficulty 2 and 3 the ghost hears the gate.
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/house/Door.h"
#include "tests/game/run/EscapeFixture.h"

namespace nl::test {
namespace {

class Lockpick : public EscapeFixture {
 protected:
  // What the look ray does while the player with the lockpick looks at the locked gate 30.
  void AtTheGate(int difficulty) {
    Launch(difficulty);
    Play();
    Player().hasLockpick = true;
    Player().doorUnlockingNo = 30;
    Ui().ShowUnlock();
    Frames(1);
  }
  float GhostDistanceToGateCheckpoint() {
    return Distance(Get<NavMeshAgent>("Enemy").Destination(),
                    Obj("EnemySpots/Priekis_Door30").GetTransform().Position());
  }
};

struct HoldCase {
  int difficulty;
  float seconds;
  bool unlocks;
  bool ghostHears;
};

class LockpickHolds : public Lockpick, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LockpickHolds, OnlyAFullHoldOpensTheGateAndEndsTheRun) {
  const HoldCase c = GetParam();
  AtTheGate(c.difficulty);
  ASSERT_TRUE(ImageShown("UnlockStatusImage"));
  Hold("ButtonUnlock", c.seconds);
  game::PlayerManager& player = Player();
  EXPECT_EQ(player.unlockedDoor30, c.unlocks);
  EXPECT_FALSE(player.unlocking);
  EXPECT_EQ(CanvasOn("CanvasSuccess"), c.unlocks);
  EXPECT_EQ(CanvasOn("Canvas"), !c.unlocks);
  EXPECT_EQ(ImageShown("UnlockStatusImage"), !c.unlocks) << "the widgets go only when the lock is picked";
  EXPECT_FLOAT_EQ(Fill("UnlockProgessImage"), 0.0f) << "a release loses all progress";
  if (c.difficulty > 0) {
    EXPECT_EQ(GhostDistanceToGateCheckpoint() < 1.0f, c.ghostHears);
  }
  Seconds(2);
  EXPECT_EQ(Get<game::Door>("Durys/DurysParent30/Durys30").doorState, c.unlocks);
  if (c.unlocks) {
    EXPECT_TRUE(Ghost().isGameOover) << "the ghost stops at the success";
    EXPECT_FALSE(player.isGameOver);
    EXPECT_FALSE(player.TimerRunning());
  }
}

INSTANTIATE_TEST_SUITE_P(Gate30, LockpickHolds,
                         ::testing::Values(HoldCase{1, 2.0f, false, false}, HoldCase{3, 2.4f, false, false},
                                           HoldCase{0, 2.6f, true, false}, HoldCase{1, 2.6f, true, false},
                                           HoldCase{2, 2.6f, true, true}, HoldCase{3, 2.6f, true, true}));

TEST_F(Lockpick, CompletesOneFrameAfterTheFillIsFullAndKeepsItFull) {
  AtTheGate(1);
  Press("ButtonUnlock");
  int frames = 1;
  while (Fill("UnlockProgessImage") < 1.0f && frames < 400) {
    ASSERT_FALSE(Player().unlockedDoor30);
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, 2.5f, 0.05f) << "0.4 of the fill per second";
  EXPECT_FALSE(Player().unlockedDoor30) << "the frame that fills it does not complete";
  Frames(1);
  EXPECT_TRUE(Player().unlockedDoor30);
  Frames(5);
  EXPECT_FLOAT_EQ(Fill("UnlockProgessImage"), 1.0f) << "completion leaves the fill full while held";
  Release();
}

TEST_F(Lockpick, ASuccessCountsTheRunTimeAndStoresTheBestTime) {
  AtTheGate(1);
  Seconds(20);
  Hold("ButtonUnlock", 2.6f);
  const int seconds = static_cast<int>(Player().sessionTime);
  EXPECT_NEAR(seconds, 22, 1);
  Seconds(12);  // the count-down runs from 10:00 one second per frame
  EXPECT_EQ(TextOf("TextTime"), "00:" + std::to_string(seconds));
  EXPECT_EQ(TextOf("TextBestTime"), "(00:" + std::to_string(seconds) + ")");
  EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_bestTime"), seconds);
}

TEST_F(Lockpick, AHoldThatOutlastsACaptureOpensNothing) {
  AtTheGate(1);
  Press("ButtonUnlock");
  Seconds(1);
  Player().GameOver();
  Seconds(2);
  EXPECT_FALSE(Player().unlockedDoor30) << "a run ends once";
  EXPECT_FALSE(CanvasOn("CanvasSuccess"));
  EXPECT_TRUE(CanvasOn("CanvasFail"));
  Release();
}

}  // namespace
}  // namespace nl::test
