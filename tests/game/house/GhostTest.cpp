// The ghost on the small test house: its checkpoints, patrol and rests, vision and chase with their
// endings, the catch, difficulty, door noise, freezing, pausing and hiding.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "tests/game/house/GhostFixture.h"

namespace nl::test {
namespace {

class GhostAi : public GhostFixture {
 protected:
  // Launches at `difficulty`, starts a run and keeps the player out of the ghost's sight until a test
  // places them.
  void Run(int difficulty = 1) {
    Launch(difficulty);
    Play();
    Player().playerHidden = true;
  }
  void Reveal() { Player().playerHidden = false; }
};

TEST_F(GhostAi, CollectsTheActiveCheckpointsInHierarchyOrder) {
  Launch(1);
  auto& names = Ghost().doorNamesList;
  // The two lists run in parallel: one index gives a checkpoint's name in one and its position in
  // the other.
  ASSERT_EQ(names.size(), Ghost().idleCheckpointsList.size());
  ASSERT_EQ(names.size(), 18u);
  // The parent object is itself the first checkpoint, so index 0 is a real place to walk to and
  // not an empty entry.
  EXPECT_EQ(names[0], "EnemySpots");
  EXPECT_EQ(names[1], "SkalbKambAukstas1_Door5");
  EXPECT_EQ(names[3], "Virtuve_Door3");
  EXPECT_EQ(names[4], "Patrulis2");  // a child right after its parent
  EXPECT_EQ(names[5], "Patrulis3");  // the inactive one is left out
  // From index 14 on the checkpoints lie outside. The rest picks depend on this order, so adding
  // or removing an active checkpoint before this one shifts the border between inside and outside.
  EXPECT_EQ(names[14], "Kiemas");
  EXPECT_FLOAT_EQ(Ghost().idleCheckpointsList[4].x, -14);  // world positions
  EXPECT_TRUE(Ghost().isGameOover);  // it waits for a run
}

TEST_F(GhostAi, EveryRunStartsWithAWalkToDoor5AndARestOfSevenSecondsThere) {
  Run();
  const int door5 = CheckpointIndex("SkalbKambAukstas1_Door5");
  for (int run = 0; run < 2; ++run) {
    // Checked at the top of each pass, so the second one shows that a new run puts the ghost back
    // at its start.
    EXPECT_LT(FlatDistance(GhostPos(), Ghost().startPos), 0.01f);
    EXPECT_EQ(DestinationCheckpoint(), door5);
    ASSERT_TRUE(RunUntil([&] { return Ghost().waitingForIdle; }, 20));
    EXPECT_LT(FlatDistance(GhostPos(), Ghost().idleCheckpointsList[door5]), 0.5f);
    const float restStart = Ghost().initTimeCheckIdle;
    Seconds(6.8f);
    EXPECT_TRUE(Ghost().waitingForIdle);
    EXPECT_FALSE(Agent().HasPath());
    ASSERT_TRUE(RunUntil([&] { return !Ghost().waitingForIdle; }, 1));
    EXPECT_GT(Now() - restStart, 7);
    // The rest is checked once a frame, so it may overrun the 7 s slightly, but by no more than
    // two frames.
    EXPECT_LE(Now() - restStart, 7 + 2 * kFrame);
    EXPECT_TRUE(Agent().HasPath());
    // The next run starts over from the ghost's start.
    Controls().ShowQuitDialogMenu();
    Controls().OnClickQuitYesToMenu();
    Play();
    Player().playerHidden = true;
    // A flag left over from the earlier run would end the next wait for a rest at once, before the
    // ghost had reached door 5.
    Ghost().waitingForIdle = false;
  }
}

struct PickCase {
  bool exterior;
  uint32_t raw;  // the random draw
  int expected;  // -1: the last checkpoint
};

class RestPicks : public GhostAi, public ::testing::WithParamInterface<PickCase> {};

TEST_P(RestPicks, InsideComeFrom0To13AndOutsideFrom14On) {
  const PickCase c = GetParam();
  Run();
  PlaceGhost({-5, 0, -3});
  Ghost().waitingForIdle = true;
  // The rest seems to have begun 10 s ago, longer than its 7 s, so the next frame ends it and
  // makes the pick.
  Ghost().initTimeCheckIdle = Now() - 10;
  Ghost().exterior = c.exterior;
  GetScene().GetRandom().SetRawSource([raw = c.raw] { return raw; });
  Frames(1);
  GetScene().GetRandom().SetRawSource(nullptr);
  const int last = static_cast<int>(Ghost().idleCheckpointsList.size()) - 1;
  EXPECT_FALSE(Ghost().waitingForIdle);
  EXPECT_EQ(DestinationCheckpoint(), c.expected < 0 ? last : c.expected);
}

// The last row shows how a draw is spread. 1717986918 is about 0.4 of the 32-bit range, and among
// the four outside checkpoints, 14 to 17, it must give 15. Taking the remainder by 4 instead would
// give 2, and so 16.
INSTANTIATE_TEST_SUITE_P(Ends, RestPicks,
                         ::testing::Values(PickCase{false, 0, 0}, PickCase{false, UINT32_MAX, 13},
                                           PickCase{true, 0, 14}, PickCase{true, UINT32_MAX, -1},
                                           PickCase{true, 1717986918u, 15}));

TEST_F(GhostAi, SeesAPlayerWithinTwelveMetresAndLooksEveryThreeTenthsWhileChasing) {
  Run();
  Reveal();
  PlaceGhost({3, 0, -3}, 90);
  // This place and the next lie just either side of the 12 m view radius, at 12.6 and 11.4 m, so
  // the two looks pin the limit down to about a metre.
  PlacePlayer({15.6f, 0.24f, -3});  // 12.6 m from the eye
  LookNow();
  EXPECT_FALSE(Ghost().isChasing);
  EXPECT_FLOAT_EQ(Ghost().viewRadius, 12);

  PlacePlayer({14.4f, 0.24f, -3});  // 11.4 m
  LookNow();
  ASSERT_TRUE(Ghost().isChasing);
  EXPECT_FLOAT_EQ(Ghost().timeCheckVisible, 0.3f);
  EXPECT_LT(FlatDistance(Agent().Destination(), {14.4f, 0, -3}), 0.3f);
  // Checks come every 0.3 s (the first frame after the interval has passed).
  float last = Ghost().initTimeCheckVisible;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(RunUntil([&] { return Ghost().initTimeCheckVisible != last; }, 1));
    EXPECT_GT(Ghost().initTimeCheckVisible - last, 0.3f);
    // The interval is tested once a frame, so a look can come up to one frame late; the extra 1e-4
    // allows for float rounding.
    EXPECT_LE(Ghost().initTimeCheckVisible - last, 0.3f + kFrame + 1e-4f);
    last = Ghost().initTimeCheckVisible;
  }
  // And every 2 s while walking.
  Ghost().isChasing = false;
  // Clearing isChasing by hand does not bring back the slower interval as a real ending does, so
  // it is set here too.
  Ghost().timeCheckVisible = 2;
  // If the player stayed visible, the next look would start a new chase and shorten the interval
  // again.
  Player().playerHidden = true;
  ASSERT_TRUE(RunUntil([&] { return Ghost().initTimeCheckVisible != last; }, 3));
  EXPECT_NEAR(Ghost().initTimeCheckVisible - last, 2, kFrame + 1e-4f);
}

TEST_F(GhostAi, SeesFurtherOutsideTheHouse) {
  Run();
  Reveal();
  Ghost().exterior = true;
  PlaceGhost({1, 0, -9}, 90);
  // 18 m lies between the inside radius of 12 m and the outside one of 35 m, so the ghost sees the
  // player only if the exterior flag is taken into account.
  PlacePlayer({19, 0.24f, -9});  // 18 m
  LookNow();
  EXPECT_FLOAT_EQ(Ghost().viewRadius, 35);
  EXPECT_TRUE(Ghost().isChasing);
}

struct SightCase {
  const char* what;
  Vec3 ghost;
  Vec3 player;
  bool seen;
};

class Sight : public GhostAi, public ::testing::WithParamInterface<SightCase> {};

TEST_P(Sight, WallsOnLayerZeroAndNotInteractWithPlayerHideThePlayer) {
  const SightCase c = GetParam();
  Run();
  Reveal();
  const Vec3 to = c.player - c.ghost;
  // In each row the player is straight along +x from the ghost, so this gives atan2(x, 0), or 90
  // degrees. The ghost faces the player and only what stands between them decides the result.
  PlaceGhost(c.ghost, std::atan2(to.x, to.z) * 180.0f / 3.14159265f);
  PlacePlayer(c.player);
  LookNow();
  EXPECT_EQ(Ghost().isChasing, c.seen) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Walls, Sight,
    ::testing::Values(SightCase{"open floor", {3, 0, -3}, {9, 0.24f, -3}, true},
                      SightCase{"the wall between the rooms", {-3, 0, -3}, {4, 0.24f, -3}, false},
                      SightCase{"a screen on NotInteractWithPlayer", {5, 0, 6}, {11, 0.24f, 6}, false},
                      SightCase{"a closed door (an interactive object)", {-3, 0, 0}, {3, 0.24f, 0}, true}));

TEST_F(GhostAi, OnlyAPlayerExactlyBehindItIsUnseen) {
  Run();
  Reveal();
  Player().PauseGame();  // the player stays where placed
  Ghost().playerCrouched = true;  // the eye at 0.6 m, level with where the player is put
  PlaceGhost({5, 0, -3}, 0);
  Frames(1);
  // The position is read back after a frame and not taken from the numbers above, because the
  // player must share the ghost's x exactly to count as exactly behind.
  const Vec3 g = GhostPos();
  const float eye = g.y + 0.6f;
  struct Case {
    const char* where;
    Vec3 at;
    bool seen;
  };
  // Directly to the side is still in view. At 5 m behind, an offset of 0.05 m is about 0.6 degrees
  // off the line, and even that is seen; only the exact opposite of the ghost's heading is not.
  for (const Case& c : {Case{"in front", {g.x, eye, g.z + 5}, true}, Case{"beside", {g.x + 5, eye, g.z}, true},
                        Case{"a little off behind", {g.x + 0.05f, eye, g.z - 5}, true},
                        Case{"exactly behind", {g.x, eye, g.z - 5}, false}}) {
    // Each seen case leaves a chase running, which would make the unseen case report true as well.
    Ghost().isChasing = false;
    PlaceGhost({5, 0, -3}, 0);  // back where it was, facing +z, after the last case's chase
    PlacePlayer(c.at);
    Ghost().initTimeCheckVisible = Now() + 100;  // no check of its own
    Frames(1);
    Ghost().FindVisibleTargets();
    EXPECT_EQ(Ghost().isChasing, c.seen) << c.where;
  }
}

TEST_F(GhostAi, AChaseFollowsThePlayerThroughWalls) {
  Run();
  Reveal();
  StartChase({3, 0, -3}, {8, 0.24f, -3});
  PlacePlayer({-3, 0.24f, -3});  // behind the wall, within the chase distance
  LookNow();
  // From this side of the wall a ghost that is not yet chasing would see nothing, as the wall case
  // of Sight shows. Here the chase goes on because it needs distance and not sight.
  EXPECT_TRUE(Ghost().isChasing);
  EXPECT_LT(FlatDistance(Agent().Destination(), {-3, 0, -3}), 0.3f);
}

TEST_F(GhostAi, AChaseEndsByDistanceOnlyOnceItIsOlderThanItsTime) {
  Run();  // difficulty 1: 8 m, 3 s
  Reveal();
  // 10 m is inside the 12 m view, so the chase can start, but beyond the 8 m chase distance, so it
  // may end as soon as it is old enough.
  StartChase({2, 0, -3}, {12, 0.24f, -3});
  Agent().SetStopped(true);  // the ghost keeps its distance
  const float began = Ghost().initTimeChasing;
  // Still chasing after 2.8 s although the player is too far away all along: distance alone is not
  // enough before the 3 s have passed.
  Seconds(2.8f);
  EXPECT_TRUE(Ghost().isChasing);
  ASSERT_TRUE(RunUntil([&] { return !Ghost().isChasing; }, 1));
  EXPECT_GT(Now() - began, 3);
  EXPECT_FLOAT_EQ(Ghost().timeCheckVisible, 2);
}

TEST_F(GhostAi, AChaseEndsAfterTenSecondsWithoutMoving) {
  Run();
  Reveal();
  // At 5 m the player stays within the 8 m limit, so the distance rule cannot end this chase and
  // the 10 s standstill has to.
  StartChase({3, 0, -3}, {8, 0.24f, -3});
  Agent().SetStopped(true);
  const float began = Now();
  ASSERT_TRUE(RunUntil([&] { return !Ghost().isChasing; }, 11));
  EXPECT_GT(Now() - began, 10);
  EXPECT_FLOAT_EQ(Ghost().timeCheckVisible, 2);
  // The ending also restarts the look timer, so the ghost walks for a full 2 s before it looks
  // again, even with the player still in view.
  EXPECT_FLOAT_EQ(Ghost().initTimeCheckVisible, Now());
  const int to = DestinationCheckpoint();
  EXPECT_GE(to, 0);
  EXPECT_LE(to, 13);
}

TEST_F(GhostAi, AChaseEndsWhenTheAgentRefusesTheDestination) {
  Run();
  Reveal();
  StartChase({-8, 0, -3}, {-5, 0.24f, -3});
  PlacePlayer({-12, 3.84f, -8});  // up on the platform, off the walkable floor
  LookNow();
  EXPECT_FALSE(Ghost().isChasing);
  EXPECT_FLOAT_EQ(Ghost().timeCheckVisible, 2);
  // A refused destination sends the ghost to the first checkpoint, with no random pick involved.
  EXPECT_EQ(DestinationCheckpoint(), 0);
}

TEST_F(GhostAi, AChaseEndsWhenThePlayerIsHiddenAndTheGhostGoesWhereTheyHid) {
  Run();
  Reveal();
  StartChase({3, 0, -3}, {8, 0.24f, -3});
  Player().playerHidden = true;
  // This is away from the player's real position at x 8, z -3, so the check below can tell which
  // of the two the ghost walks to.
  Player().lastPlayerPos = {6, 0, -8};
  LookNow();
  EXPECT_FALSE(Ghost().isChasing);
  EXPECT_FLOAT_EQ(Ghost().timeCheckVisible, 2);
  EXPECT_LT(FlatDistance(Agent().Destination(), {6, 0, -8}), 0.3f);

  // Hidden, the player is not caught even right beside the ghost.
  PlacePlayer(GhostPos() + Vec3{0.7f, 0.24f, 0});
  LookNow();
  // The place is 0.7 m to the ghost's side, like the one in the next test, where a visible player
  // is caught at the first look.
  EXPECT_FALSE(Player().isGameOver);
}

TEST_F(GhostAi, APlayerFirstSeenNearerThanTheCatchingDistanceIsCaughtAtOnce) {
  Run();
  Reveal();
  PlaceGhost({5, 0, -3}, 90);
  PlacePlayer({5.7f, 0.24f, -3});  // 1.19 m from the eye
  LookNow();
  // The catch comes in the very look that first sees the player, and no chase is left running
  // after it.
  EXPECT_FALSE(Ghost().isChasing);
  EXPECT_TRUE(Ghost().isGameOover);
  EXPECT_TRUE(Agent().isStopped);
  EXPECT_TRUE(Player().isGameOver);
}

TEST_F(GhostAi, AChasingGhostThatReachesThePlayerCatchesThem) {
  // Run is not used here, as it would hide the player and the ghost would walk past them.
  Launch(3);
  Play();
  PlacePlayer({10, 0.24f, 2});
  // It walks through the door, sees the player in the east room, chases and catches.
  ASSERT_TRUE(RunUntil([&] { return Player().isGameOver; }, 40));
  const Vec3 eye = GhostPos() + Vec3{0, 1.8f, 0};
  // The catching distance is measured from the eye, 1.8 m up, to the player's centre, so the
  // height between the two counts as well as the distance along the floor.
  EXPECT_LT(Distance(eye, Obj("Player").GetTransform().Position()), 1.3f);
  EXPECT_TRUE(Ghost().isGameOover);
  // The fail screen takes the place of the normal canvas; the two must not draw together.
  EXPECT_TRUE(Get<Canvas>("CanvasFail").Draws());
  EXPECT_FALSE(Get<Canvas>("Canvas").Draws());
  Frames(30);
  EXPECT_EQ(Get<Animator>("PlayerCamera").CurrentState(), "Capture");
}

struct DifficultyCase {
  int level;
  float speed;
  float chasingDistance;
  float timeChasing;
};

class Difficulty : public GhostAi, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(Difficulty, SetsTheSpeedAndTheChaseLimits) {
  const DifficultyCase c = GetParam();
  Run(c.level);
  EXPECT_FLOAT_EQ(Agent().speed, c.speed);
  EXPECT_FLOAT_EQ(Ghost().chasingDistance, c.chasingDistance);
  EXPECT_FLOAT_EQ(Ghost().timeChasing, c.timeChasing);
  EXPECT_EQ(Player().difficultyLevel, c.level);
  // At level 0 the agent is switched off, so there is no walk to measure.
  if (c.level == 0) return;
  // It walks at that speed, on the first straight stretch towards door 5.
  Seconds(0.5f);
  const Vec3 before = GhostPos();
  Seconds(1);
  // This is the straight line between two positions, so it equals the way walked only while the
  // ghost does not turn. Measured across a corner it would come out too short.
  EXPECT_NEAR(FlatDistance(GhostPos(), before), c.speed, 0.05f * c.speed);
}

// Levels 0 and 1 share a speed and differ in the chase limits. At level 3 the 999 m limit is far
// beyond even the 35 m outside view, so in practice distance does not end a chase there.
INSTANTIATE_TEST_SUITE_P(Table, Difficulty,
                         ::testing::Values(DifficultyCase{0, 0.9f, 4, 2}, DifficultyCase{1, 0.9f, 8, 3},
                                           DifficultyCase{2, 1.3f, 11, 5}, DifficultyCase{3, 1.7f, 999, 10}));

TEST_F(GhostAi, AtDifficultyZeroThereIsNoGhostAndPausingItDoesNothing) {
  Run(0);
  Reveal();
  EXPECT_TRUE(Ghost().isGameOover);
  EXPECT_FALSE(Agent().Enabled());
  EXPECT_FALSE(Get<MeshRenderer>("Enemy").Enabled());
  EXPECT_FALSE(Get<BoxCollider>("Enemy").Enabled());
  // Gravity goes off along with the collider, since a body that still fell would have nothing to
  // hold it up.
  EXPECT_FALSE(Get<Rigidbody>("Enemy").useGravity);
  EXPECT_FALSE(Get<ParticleEffect>("EnemyParticles").IsPlaying());
  Ghost().Resume();
  EXPECT_TRUE(Ghost().isGameOover);
  // For a present ghost, Pause followed by Resume clears isGameOover. Here the pair must leave the
  // flag set and the agent disabled, or pausing the game would bring the ghost back.
  Ghost().Pause();
  Ghost().Resume();
  EXPECT_TRUE(Ghost().isGameOover);
  EXPECT_FALSE(Agent().Enabled());
  PlacePlayer(GhostPos() + Vec3{0.7f, 0.24f, 0});
  // With the last look 100 s in the past, a working ghost would look at once and catch the player
  // beside it, so three quiet seconds mean that it does not look at all.
  Ghost().initTimeCheckVisible = Now() - 100;
  Seconds(3);
  EXPECT_FALSE(Player().isGameOver);

  // A later run at a higher difficulty brings it back.
  Controls().OnClickQuitYesToMenu();
  // The new level is written before Play, as it has to take effect when the run starts, without
  // another launch.
  GetScene().GetPrefs().SetInt("orvik_difficulty", 2);
  Play();
  EXPECT_FALSE(Ghost().isGameOover);
  EXPECT_TRUE(Agent().Enabled());
  EXPECT_TRUE(Get<BoxCollider>("Enemy").Enabled());
  EXPECT_TRUE(Get<MeshRenderer>("Enemy").Enabled());
}

class Particles : public GhostAi, public ::testing::WithParamInterface<int> {};

TEST_P(Particles, ShowOnlyAtTheQualityLevelsThatHaveThem) {
  const int quality = GetParam();
  Launch(1, kGhostLevel, quality);
  Play();
  EXPECT_EQ(Get<ParticleEffect>("EnemyParticles").IsPlaying(), quality >= 3) << quality;
}

// 2 and 3 are the two sides of the threshold, so a limit moved by one level fails here.
INSTANTIATE_TEST_SUITE_P(Levels, Particles, ::testing::Values(0, 2, 3, 5));

struct DoorNoiseCase {
  const char* name;
  const char* checkpoint;  // nullptr: the ghost keeps its way
};

class DoorNoise : public GhostAi, public ::testing::WithParamInterface<DoorNoiseCase> {};

TEST_P(DoorNoise, SendsTheGhostToTheCheckpointOfTheNamedDoor) {
  const DoorNoiseCase c = GetParam();
  Run(2);
  PlaceGhost({-5, 0, -3});
  // The ghost first gets a destination that is none of the doors in the table, so a changed way
  // and a kept one can be told apart.
  Ghost().SetDestination(-10, 0, 5);  // Patrulis1
  Ghost().waitingForIdle = true;
  const int before = DestinationCheckpoint();
  Ghost().TriggerDoor(c.name);
  EXPECT_EQ(DestinationCheckpoint(), c.checkpoint ? CheckpointIndex(c.checkpoint) : before) << c.name;
  EXPECT_TRUE(Ghost().waitingForIdle);  // door noise changes no flag
  EXPECT_FALSE(Ghost().isChasing);
}

// Three kinds of name are ignored: one without a number, one whose ending is not a number, and one
// whose number no checkpoint has.
INSTANTIATE_TEST_SUITE_P(Names, DoorNoise,
                         ::testing::Values(DoorNoiseCase{"DurysParent5", "SkalbKambAukstas1_Door5"},
                                           DoorNoiseCase{"DurysParent3", "Virtuve_Door3"},
                                           DoorNoiseCase{"DurysParent", nullptr},
                                           DoorNoiseCase{"DurysParentX", nullptr},
                                           DoorNoiseCase{"DurysParent99", nullptr}));

TEST_F(GhostAi, AFreezeHoldsItThirtySecondsThenStopsTheTrapsEffectAndLetsItGo) {
  Run();
  Seconds(1);
  ParticleEffect& sparkle = Get<ParticleEffect>("trap7/Efektas");
  sparkle.Play();
  // The number names the trap: 7 belongs to trap7, whose effect must run through the whole freeze
  // and stop with it.
  Ghost().FreezeEnemy(7);
  const float frozeAt = Now();
  // A freeze holds the ghost with the same flag and stopped agent that Pause uses; enemyFreezed is
  // what tells the two apart.
  EXPECT_TRUE(Ghost().isGameOover);
  EXPECT_TRUE(Agent().isStopped);
  const Vec3 held = GhostPos();
  Seconds(29.8f);
  EXPECT_TRUE(Ghost().enemyFreezed);
  EXPECT_TRUE(sparkle.IsPlaying());
  EXPECT_LT(FlatDistance(GhostPos(), held), 1e-3f);
  ASSERT_TRUE(RunUntil([&] { return !Ghost().enemyFreezed; }, 1));
  EXPECT_GT(Now() - frozeAt, 30);
  EXPECT_FALSE(sparkle.IsPlaying());
  EXPECT_FALSE(Ghost().isGameOover);
  EXPECT_FALSE(Agent().isStopped);

  // A trap that is gone by the end of the freeze stops nothing; the ghost moves on all the same.
  Ghost().FreezeEnemy(42);
  Seconds(30.1f);
  // The end of the freeze must not depend on finding the trap's object, or the ghost would stand
  // still for the rest of the run.
  EXPECT_FALSE(Ghost().enemyFreezed);
  EXPECT_FALSE(Ghost().isGameOover);
}

TEST_F(GhostAi, PauseResumeAndResetKeepWhatTheyShould) {
  Run();
  Seconds(2);
  // The flags are set by hand to values a fresh walk does not have, so a Pause or Resume that
  // reset them would show.
  Ghost().isChasing = true;
  Ghost().waitingForIdle = true;
  Ghost().timeCheckVisible = 0.3f;
  Ghost().exterior = true;
  Ghost().Pause();
  EXPECT_TRUE(Ghost().isGameOover);
  EXPECT_TRUE(Agent().isStopped);
  EXPECT_TRUE(Ghost().isChasing);
  EXPECT_TRUE(Ghost().waitingForIdle);
  Ghost().Resume();
  EXPECT_FALSE(Ghost().isGameOover);
  EXPECT_FALSE(Agent().isStopped);

  Ghost().ResetPosition();
  EXPECT_FALSE(Ghost().isChasing);
  EXPECT_FALSE(Ghost().exterior);
  // A reset clears the chase and the exterior flag but keeps the rest flag and the look interval.
  // Its rest clock starts again from now, so a rest under way begins anew.
  EXPECT_TRUE(Ghost().waitingForIdle);
  EXPECT_FLOAT_EQ(Ghost().timeCheckVisible, 0.3f);
  EXPECT_FLOAT_EQ(Ghost().initTimeCheckIdle, Now());
  EXPECT_LT(FlatDistance(GhostPos(), Ghost().startPos), 1e-3f);
  EXPECT_FALSE(Agent().HasPath());

  // SetExterior takes no value and flips the flag, so every call must match one real crossing of
  // the doorway. The reset above has left it false, and two calls bring it back there.
  Ghost().SetExterior();
  EXPECT_TRUE(Ghost().GetExterior());
  Ghost().SetExterior();
  EXPECT_FALSE(Ghost().GetExterior());
}

TEST_F(GhostAi, TurnsToFaceAPlayerWithinTwoMetresWhileChasing) {
  Run();
  Reveal();
  StartChase({5, 0, -3}, {6.4f, 0.24f, -3});  // 1.7 m from the eye
  Agent().SetStopped(true);
  // The ghost is turned to +z while the player stands along +x, so a single frame has to turn it
  // by the full 90 degrees.
  Obj("Enemy").GetTransform().SetRotation(Quat::FromEuler(0, 0, 0));
  Frames(1);
  const Vec3 toPlayer = (Obj("Player").GetTransform().Position() - GhostPos());
  // The height is removed, because the ghost turns only about its upright axis and the player's
  // centre is not level with its own.
  const Vec3 flat = Vec3{toPlayer.x, 0, toPlayer.z}.Normalized();
  EXPECT_GT(Dot(Obj("Enemy").GetTransform().Forward(), flat), 0.999f);

  // Further away it leaves its heading to its walk.
  PlacePlayer({8, 0.24f, -3});
  Obj("Enemy").GetTransform().SetRotation(Quat::FromEuler(0, 0, 0));
  Frames(2);
  // At 3 m the ghost is left alone, and as its agent is stopped no walk turns it either, so it
  // still faces +z, to within about 2.6 degrees.
  EXPECT_GT(Obj("Enemy").GetTransform().Forward().z, 0.999f);
}

TEST(GhostNames, NumbersAreReadAsTheNamesWriteThem) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // Spaces around the number and a minus sign are accepted, but the rest of the text must be
  // digits. A lone sign fails, and 99999999999 is refused because it is above the int limit of
  // 2147483647; it must not wrap to some other door number.
  for (const Case& c : {Case{"5", true, 5}, Case{"30", true, 30}, Case{" 7 ", true, 7}, Case{"-3", true, -3},
                        Case{"", false, 0}, Case{"X", false, 0}, Case{"5a", false, 0}, Case{"+", false, 0},
                        Case{"99999999999", false, 0}}) {
    int v = 0;
    EXPECT_EQ(game::EnemyManager::ParseNumber(c.text, v), c.ok) << '"' << c.text << '"';
    // The value is compared only after a successful read; for refused text the result is the
    // return value alone, and the zeros in the table are fillers.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace nl::test
