// The ghost in the house itself: the walk to door 5 and the rests, the checkpoint picks, sight through
// the house's rooms, walls and furniture, the chase and its endings, the catch, the difficulty table,
// door noise and a freeze. Rooms are found by their centre markers below "Kambariai".
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "tests/game/house/GhostFixture.h"

namespace nl::test {
namespace {

const char* const kHouse = "assets/levels/house.json";
constexpr float kStanding = 0.79f;  // a standing player's centre above a room marker

// Run leaves the player hidden, so a look the ghost takes on its own timer cannot start a chase
// before a test has set its scene. Tests that need sight clear playerHidden themselves, either
// directly or through LookAcross.
class GhostInTheHouse : public GhostFixture {
 protected:
  void Run(int difficulty = 1) {
    Launch(difficulty, kHouse);
    Play();
    Player().playerHidden = true;
  }
  Vec3 Room(const std::string& name) { return Obj("Kambariai/" + name).GetTransform().Position(); }
  Vec3 StandingIn(const std::string& room) { return Room(room) + Vec3{0, kStanding, 0}; }
  // The arguments go x first and z second, so 0 degrees faces +z and 90 faces +x: a target 5 m
  // along x gives atan2(5, 0), which is 90. Height plays no part.
  static float YawTowards(const Vec3& from, const Vec3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * 180.0f / 3.14159265f;
  }
  // The ghost stands in `ghostRoom` facing a player standing in `playerRoom`, and looks.
  void LookAcross(const std::string& ghostRoom, const std::string& playerRoom) {
    // The flag has to be cleared before the look, since a hidden player is not chased however open
    // the view is.
    Player().playerHidden = false;
    PlaceGhost(Room(ghostRoom), YawTowards(Room(ghostRoom), Room(playerRoom)));
    PlacePlayer(StandingIn(playerRoom));
    LookNow();
  }
  // What the ghost's sight ray meets between its eye and the player, if anything.
  std::optional<RayHit> SightRay() {
    // The eye is taken at 1.8 m here whatever playerCrouched says. The ray ends at the player's
    // centre, so a wall behind the player is not reported, and it uses the ghost's own obstacle
    // mask, so it meets the layers the ghost counts as cover.
    const Vec3 eye = GhostPos() + Vec3{0, 1.8f, 0};
    const Vec3 p = Obj("Player").GetTransform().Position();
    return GetScene().Get<PhysicsWorld>()->Raycast(eye, (p - eye).Normalized(), Distance(eye, p),
                                                    Ghost().obstaclesMask);
  }
};

TEST_F(GhostInTheHouse, EveryRunBeginsWithTheWalkToDoor5AndARestThere) {
  Run();
  const int door5 = CheckpointIndex("SkalbKambAukstas1_Door5");
  ASSERT_GE(door5, 0);
  // The second pass repeats the checks after quitting to the menu and playing again, which shows
  // that the walk to door 5 belongs to every run and not just to the first after launch.
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(DestinationCheckpoint(), door5);
    ASSERT_TRUE(RunUntil([&] { return Ghost().waitingForIdle; }, 40)) << "run " << run;
    EXPECT_LT(FlatDistance(GhostPos(), Ghost().idleCheckpointsList[door5]), 0.6f);
    const float restStart = Ghost().initTimeCheckIdle;
    // The rest must outlast 6.8 s and end within one more second. Together with the check against
    // restStart this puts its end between 7 and about 7.8 s.
    Seconds(6.8f);
    EXPECT_TRUE(Ghost().waitingForIdle);
    ASSERT_TRUE(RunUntil([&] { return !Ghost().waitingForIdle; }, 1));
    EXPECT_GT(Now() - restStart, 7);
    const int next = DestinationCheckpoint();
    EXPECT_GE(next, 0);
    EXPECT_LE(next, 13);  // inside the house
    Controls().ShowQuitDialogMenu();
    Controls().OnClickQuitYesToMenu();
    Play();
    Player().playerHidden = true;
    // The next pass waits for this flag to become true. If it were still set, that wait would end
    // before the ghost had walked anywhere.
    Ghost().waitingForIdle = false;
    EXPECT_LT(FlatDistance(GhostPos(), Ghost().startPos), 0.05f);
  }
}

struct HousePick {
  bool exterior;
  uint32_t raw;
  int expected;  // -1: the last checkpoint
};

class HouseRestPicks : public GhostInTheHouse, public ::testing::WithParamInterface<HousePick> {};

TEST_P(HouseRestPicks, AreInsideCheckpointsInsideAndOutsideOnesOutside) {
  const HousePick c = GetParam();
  Run();
  Ghost().waitingForIdle = true;
  // Moving the start of the rest 10 s back puts it beyond its 7 s, so the single frame below ends
  // the rest and picks the next checkpoint.
  Ghost().initTimeCheckIdle = Now() - 10;
  // A resting ghost has no path, so the walk to door 5 that Run started is dropped to match the
  // flag set above.
  Agent().ResetPath();
  Ghost().exterior = c.exterior;
  // Fixing the raw draw makes the pick predictable. The source is in place for one frame only and
  // is then removed, so later draws are not tied to it.
  GetScene().GetRandom().SetRawSource([raw = c.raw] { return raw; });
  Frames(1);
  GetScene().GetRandom().SetRawSource(nullptr);
  const int last = static_cast<int>(Ghost().idleCheckpointsList.size()) - 1;
  // Index 14 is the first outside checkpoint, so the outside cases mean something only if the list
  // reaches that far.
  ASSERT_GE(last, 14);
  EXPECT_EQ(DestinationCheckpoint(), c.expected < 0 ? last : c.expected);
}

// The lowest and highest raw draws must land on the two ends of each range: 0 and 13 inside, 14
// and the last checkpoint outside. A range that is one too short or too long fails one of these
// rows.
INSTANTIATE_TEST_SUITE_P(Ends, HouseRestPicks,
                         ::testing::Values(HousePick{false, 0, 0}, HousePick{false, UINT32_MAX, 13},
                                           HousePick{true, 0, 14}, HousePick{true, UINT32_MAX, -1}));

struct HouseSight {
  const char* ghostRoom;
  const char* playerRoom;
  int blockingLayer;  // -1: nothing in between
};

class SightInTheHouse : public GhostInTheHouse, public ::testing::WithParamInterface<HouseSight> {};

TEST_P(SightInTheHouse, IsStoppedByWallsAndByFurnitureThatHides) {
  const HouseSight c = GetParam();
  Run();
  LookAcross(c.ghostRoom, c.playerRoom);
  // The test casts its own ray as well, so a level in which the furniture or walls have moved
  // fails with the path of the object in the way, not just with a wrong chase flag.
  const auto hit = SightRay();
  if (c.blockingLayer < 0) {
    // The message is built only when the assertion fails, which is when hit holds a value, so
    // reading through it here does not touch an empty optional.
    ASSERT_FALSE(hit) << hit->object->Path();
    EXPECT_TRUE(Ghost().isChasing) << c.playerRoom;
    EXPECT_FLOAT_EQ(Ghost().timeCheckVisible, 0.3f);
  } else {
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Layer(), c.blockingLayer) << hit->object->Path();
    EXPECT_FALSE(Ghost().isChasing) << c.playerRoom;
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, SightInTheHouse,
                         ::testing::Values(HouseSight{"Prieangis", "Svetaine", -1},
                                           HouseSight{"KoridoriusAukstas1", "Kabinetas", -1},
                                           HouseSight{"SkalbKambAukstas1", "Kambarys2Aukstas1", 0},
                                           HouseSight{"Kabinetas", "Sandeliukas", 12},
                                           HouseSight{"KoridoriusAukstas1", "Prieangis", 12}));

TEST_F(GhostInTheHouse, APlayerExactlyBehindTheGhostIsNotSeen) {
  Run();
  Player().playerHidden = false;
  Player().PauseGame();  // the player stays where placed
  // With the player crouched the ghost's eye drops to 0.6 m, level with where the player is put. A
  // difference in height would tilt the line between them and the player would no longer be
  // exactly behind.
  Ghost().playerCrouched = true;
  const Vec3 at = Room("Prieangis");
  // At 3 m behind, an offset of 0.05 m turns the direction by about 1 degree, from 180 to 179, and
  // that is already enough to be seen.
  for (const float offset : {0.0f, 0.05f}) {
    Ghost().isChasing = false;
    PlaceGhost(at, 90);  // facing +x
    Frames(1);
    const Vec3 g = GhostPos();
    PlacePlayer({g.x - 3, g.y + 0.6f, g.z + offset});  // behind it, at its eye height
    // The next timed look is pushed 100 s away, so the frame below takes none and the result comes
    // from the direct call to FindVisibleTargets.
    Ghost().initTimeCheckVisible = Now() + 100;
    Frames(1);
    ASSERT_FALSE(SightRay());
    Ghost().FindVisibleTargets();
    // A chase that starts stamps initTimeChasing with the current time, so equality with Now ties
    // the start to this call and not to an earlier one.
    EXPECT_EQ(Ghost().initTimeChasing == Now(), offset != 0) << offset;
  }
}

TEST_F(GhostInTheHouse, AChaseFollowsThroughWallsAndEndsWhenThePlayerHides) {
  Run();
  LookAcross("Prieangis", "Svetaine");
  ASSERT_TRUE(Ghost().isChasing);
  PlacePlayer(StandingIn("KoridoriusAukstas1"));  // behind the wall, within reach
  // This proves that the wall really blocks the view; otherwise the chase going on below would say
  // nothing about walls.
  ASSERT_TRUE(SightRay());
  LookNow();
  EXPECT_TRUE(Ghost().isChasing);
  EXPECT_LT(FlatDistance(Agent().Destination(), Room("KoridoriusAukstas1")), 0.4f);

  Player().playerHidden = true;
  // The player still stands in KoridoriusAukstas1, so a destination in Kabinetas can only come
  // from lastPlayerPos and not from the player's real position.
  Player().lastPlayerPos = Room("Kabinetas");
  LookNow();
  EXPECT_FALSE(Ghost().isChasing);
  EXPECT_LT(FlatDistance(Agent().Destination(), Room("Kabinetas")), 0.4f);
}

TEST_F(GhostInTheHouse, AChaseEndsByDistanceAfterItsTimeAndByAStandstill) {
  Run();  // difficulty 1: 8 m after 3 s
  LookAcross("Prieangis", "Svetaine");
  ASSERT_TRUE(Ghost().isChasing);
  // A stopped agent cannot close the gap, so the distance stays over the limit and only the age of
  // the chase decides when it ends.
  Agent().SetStopped(true);
  PlacePlayer(StandingIn("Svetaine") + Vec3{-2.0f, 0, 0});  // further than 8 m, still seen
  const float began = Ghost().initTimeChasing;
  Seconds(2.7f);
  EXPECT_TRUE(Ghost().isChasing);
  ASSERT_TRUE(RunUntil([&] { return !Ghost().isChasing; }, 1));
  EXPECT_GT(Now() - began, 3);

  // Within the chase distance, a ghost that cannot move gives up after 10 s.
  LookAcross("Prieangis", "Svetaine");
  ASSERT_TRUE(Ghost().isChasing);
  Agent().SetStopped(true);
  const float stood = Now();
  // The chase also grows older than 3 s here and still goes on, because age ends it only together
  // with distance. What is left is the standstill limit, which must act between 10 and 11 s.
  ASSERT_TRUE(RunUntil([&] { return !Ghost().isChasing; }, 11));
  EXPECT_GT(Now() - stood, 10);
  EXPECT_LE(DestinationCheckpoint(), 13);
  EXPECT_GE(DestinationCheckpoint(), 0);
}

TEST_F(GhostInTheHouse, AChaseEndsWhenThePlayerIsWhereTheGhostCannotWalk) {
  Run();
  LookAcross("Prieangis", "Svetaine");
  ASSERT_TRUE(Ghost().isChasing);
  // Pausing keeps the player from falling back to the floor, where the ghost could walk to them.
  Player().PauseGame();
  PlacePlayer(StandingIn("Svetaine") + Vec3{0, 0.65f, 0});  // in the air, between the floors
  LookNow();
  EXPECT_FALSE(Ghost().isChasing);
  // A refused destination sends the ghost to checkpoint 0 in particular, while the standstill
  // ending above accepts anything from 0 to 13.
  EXPECT_EQ(DestinationCheckpoint(), 0);
}

TEST_F(GhostInTheHouse, AGhostThatSeesThePlayerChasesAndCatchesThem) {
  // Launch and Play are called directly because Run would hide the player, and then the ghost
  // would never see them.
  Launch(3, kHouse);
  Play();
  PlacePlayer(StandingIn("Prieangis"));
  ASSERT_TRUE(RunUntil([&] { return Player().isGameOver; }, 60));
  EXPECT_LT(Distance(GhostPos() + Vec3{0, 1.8f, 0}, Obj("Player").GetTransform().Position()), 1.3f);
  EXPECT_TRUE(Get<Canvas>("CanvasFail").Draws());
  EXPECT_FALSE(Get<Canvas>("Canvas").Draws());
  // The camera's animator gets 30 frames to reach its Capture state after the catch.
  Frames(30);
  EXPECT_EQ(Get<Animator>("PlayerCamera").CurrentState(), "Capture");
}

class HouseSpeeds : public GhostInTheHouse, public ::testing::WithParamInterface<std::pair<int, float>> {};

TEST_P(HouseSpeeds, TheGhostWalksAtTheSpeedOfTheDifficulty) {
  const auto [level, speed] = GetParam();
  Run(level);
  EXPECT_FLOAT_EQ(Agent().speed, speed);
  Seconds(1);
  // The first second is left out of the measurement. What counts is how much the remaining way
  // shrinks in the next one, within 6 percent: 0.9 m give or take 0.054 m at difficulty 1.
  const float left = Agent().RemainingDistance();
  Seconds(1);
  EXPECT_NEAR(left - Agent().RemainingDistance(), speed, 0.06f * speed);
}

INSTANTIATE_TEST_SUITE_P(Table, HouseSpeeds,
                         ::testing::Values(std::pair{1, 0.9f}, std::pair{2, 1.3f}, std::pair{3, 1.7f}));

TEST_F(GhostInTheHouse, AtDifficultyZeroThereIsNoGhost) {
  Run(0);
  EXPECT_FLOAT_EQ(Agent().speed, 0.9f);
  EXPECT_FALSE(Get<MeshRenderer>("Enemy").Enabled());
  EXPECT_FALSE(Get<BoxCollider>("Enemy").Enabled());
  // Resume normally clears isGameOover; at difficulty 0 it must leave the flag set, or the absent
  // ghost would start acting again.
  Ghost().Resume();
  EXPECT_TRUE(Ghost().isGameOover);
  Player().playerHidden = false;
  // The player's centre is 0.7 m to the side and 0.96 m below the eye, about 1.19 m away, which is
  // near enough for a working ghost to catch them.
  PlacePlayer(GhostPos() + Vec3{0.7f, 0.84f, 0});
  Seconds(3);
  EXPECT_FALSE(Player().isGameOver);
}

TEST_F(GhostInTheHouse, DoorNoiseSendsTheGhostToTheDoorsCheckpoint) {
  Run(2);
  Ghost().SetDestinationFirstFloor();
  Seconds(1);
  Ghost().TriggerDoor("DurysParent13");
  EXPECT_EQ(DestinationCheckpoint(), CheckpointIndex("Kambarys1Aukstas2_Door13"));
  // A door name without a number matches no checkpoint, so the ghost keeps the destination it got
  // from door 13.
  Ghost().TriggerDoor("DurysParent");
  EXPECT_EQ(DestinationCheckpoint(), CheckpointIndex("Kambarys1Aukstas2_Door13"));
  Ghost().TriggerDoor("DurysParent5");
  EXPECT_EQ(DestinationCheckpoint(), CheckpointIndex("SkalbKambAukstas1_Door5"));
}

TEST_F(GhostInTheHouse, AFreezeHoldsTheGhostForThirtySeconds) {
  Run();
  Seconds(2);
  Ghost().FreezeEnemy(1);
  const float frozeAt = Now();
  const Vec3 held = GhostPos();
  Seconds(29.8f);
  EXPECT_TRUE(Ghost().enemyFreezed);
  EXPECT_LT(FlatDistance(GhostPos(), held), 1e-3f);
  ASSERT_TRUE(RunUntil([&] { return !Ghost().enemyFreezed; }, 1));
  EXPECT_GT(Now() - frozeAt, 30);
  // At 0.9 m/s one second allows most of a metre, so 0.3 m shows that the walk goes on and leaves
  // room for a slow start.
  Seconds(1);
  EXPECT_GT(FlatDistance(GhostPos(), held), 0.3f);
}

class HouseDoorVolume : public GhostInTheHouse, public ::testing::WithParamInterface<bool> {};

TEST_P(HouseDoorVolume, TheDoorsOnTheFirstWalkOpenAndCloseAtTheVolumeOfThePlayersFloor) {
  const bool sameFloor = GetParam();
  Run();
  if (sameFloor) PlacePlayer(StandingIn("Svetaine"));  // else upstairs, where every run starts
  // From its start the ghost's way to door 5 goes through door 9.
  game::Door& door9 = DoorOf("Durys/DurysParent9/Durys9");
  const float volume = sameFloor ? 1.0f : 0.1f;
  // All three conditions together tie the sound to door 9: it is playing while that door is in its
  // opening animation and doorState has not yet turned true.
  ASSERT_TRUE(RunUntil([&] { return Sound("DuruAtidarymas").IsPlaying() && !door9.doorState &&
                                    Get<Animator>("Durys/DurysParent9/Durys9").CurrentState() == "Opening"; },
                       20));
  EXPECT_FLOAT_EQ(Sound("DuruAtidarymas").volume, volume);
  // doorState follows the animation and not the sound, so it changes a little later, both here and
  // on closing.
  ASSERT_TRUE(RunUntil([&] { return door9.doorState; }, 2));
  ASSERT_TRUE(RunUntil([&] { return Sound("DuruUzdarymas").IsPlaying(); }, 10));
  EXPECT_FLOAT_EQ(Sound("DuruUzdarymas").volume, volume);
  ASSERT_TRUE(RunUntil([&] { return !door9.doorState; }, 2));
}

INSTANTIATE_TEST_SUITE_P(Floors, HouseDoorVolume, ::testing::Bool());

}  // namespace
}  // namespace nl::test
