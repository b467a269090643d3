// Doors, drawers, wardrobe doors, the safe door and the hatches on the small test house: the four
// states and the collider, repeated requests, the sounds of each kind, the ghost walking through a
// doorway (and only the ghost), its volume by floor, and the silent close at the reset of a run.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/house/GhostFixture.h"

namespace nl::test {
namespace {

const char* const kDoorSounds[] = {"DuruAtidarymas", "DuruUzdarymas", "StalciausGarsas", "SpintosAtidarymas",
                                   "SpintosUzdarymas"};

class Doors : public GhostFixture {
 protected:
  void SetUp() override { Launch(1); }
  bool OpenWithin(game::Door& d, float s) {
    return RunUntil([&] { return d.doorState; }, s);
  }
  bool ClosedWithin(game::Door& d, float s) {
    return RunUntil([&] { return !d.doorState; }, s);
  }
  // The names of the door sources that are playing.
  std::string Playing() {
    std::string out;
    for (const char* s : kDoorSounds)
      if (Sound(s).IsPlaying()) out += std::string(out.empty() ? "" : " ") + s;
    return out;
  }
  void Silence() {
    for (const char* s : kDoorSounds) Sound(s).Stop();
  }
  // Walks the ghost through door 5, from the west room to the east room.
  void GhostWalksThroughDoor5(float speed = 0.9f) {
    Player().playerHidden = true;
    PlaceGhost({-3, 0, 0}, 90);
    Agent().speed = speed;
    Ghost().SetDestination(3, 0, 0);
  }
  bool GhostInDoorway() { return std::abs(GhostPos().x) < 1.05f; }
};

TEST_F(Doors, MoveThroughTheirFourStatesAndKeepTheColliderOutOfTheWayWhileMoving) {
  game::Door& door = DoorOf("Door5");
  BoxCollider& leaf = Get<BoxCollider>("Door5");
  const Quat shut = Obj("Door5").GetTransform().Rotation();
  EXPECT_FALSE(door.doorState);
  EXPECT_TRUE(leaf.Enabled());

  door.OpenCloseDoor();  // Closed -> Opening
  EXPECT_EQ(Playing(), "DuruAtidarymas");
  EXPECT_FALSE(leaf.Enabled());
  const float opened = Now();
  Seconds(0.5f);
  EXPECT_FALSE(door.doorState);
  EXPECT_FALSE(leaf.Enabled());
  ASSERT_TRUE(OpenWithin(door, 1));  // Opening -> Open, at the end of the opening
  EXPECT_NEAR(Now() - opened, 1.0f, 2 * kFrame);
  EXPECT_TRUE(leaf.Enabled());
  EXPECT_FALSE(Get<Animator>("Door5").Enabled());
  const Quat open = Obj("Door5").GetTransform().Rotation();
  EXPECT_GT(Quat::Angle(shut, open), 80);
  Seconds(1);
  EXPECT_LT(Quat::Angle(open, Obj("Door5").GetTransform().Rotation()), 0.01f);  // it holds the pose

  Silence();
  door.OpenCloseDoor();  // Open -> Closing
  EXPECT_EQ(Playing(), "DuruUzdarymas");
  EXPECT_TRUE(door.doorState);
  EXPECT_FALSE(leaf.Enabled());
  ASSERT_TRUE(ClosedWithin(door, 1.2f));  // Closing -> Closed
  EXPECT_TRUE(leaf.Enabled());
  EXPECT_LT(Quat::Angle(shut, Obj("Door5").GetTransform().Rotation()), 0.5f);
}

TEST_F(Doors, ARequestDuringAMovementRepeatsThatMovementWithItsSound) {
  game::Door& door = DoorOf("Door5");
  door.OpenCloseDoor();
  const float opened = Now();
  Seconds(0.5f);
  EXPECT_GT(Sound("DuruAtidarymas").Time(), 0.4f);
  door.OpenCloseDoor();  // still opening: opens again
  EXPECT_LT(Sound("DuruAtidarymas").Time(), 0.05f);
  EXPECT_TRUE(Sound("DuruAtidarymas").IsPlaying());
  EXPECT_FALSE(Sound("DuruUzdarymas").IsPlaying());
  ASSERT_TRUE(OpenWithin(door, 1));
  EXPECT_NEAR(Now() - opened, 1.0f, 2 * kFrame);  // the movement under way is not restarted
  Seconds(1);
  EXPECT_TRUE(door.doorState);  // and does not run again afterwards

  Silence();
  door.OpenCloseDoor();
  Seconds(0.4f);
  door.OpenCloseDoor();  // still closing: closes again
  EXPECT_LT(Sound("DuruUzdarymas").Time(), 0.05f);
  EXPECT_EQ(Playing(), "DuruUzdarymas");
  ASSERT_TRUE(ClosedWithin(door, 1));
}

struct KindCase {
  const char* leaf;
  const char* opening;  // "" for none
  const char* closing;
  bool colliderMoves;
  bool hasCollider = true;  // the safe's little door has none on its leaf
};

class DoorKinds : public Doors, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DoorKinds, PlayTheSoundsOfTheirKind) {
  const KindCase c = GetParam();
  game::Door& door = DoorOf(c.leaf);
  BoxCollider* box = Obj(c.leaf).GetComponent<BoxCollider>();
  ASSERT_EQ(box != nullptr, c.hasCollider) << c.leaf;
  door.OpenCloseDoor();
  EXPECT_EQ(Playing(), c.opening) << c.leaf;
  if (box) {
    EXPECT_EQ(box->Enabled(), !c.colliderMoves) << c.leaf;
  }
  ASSERT_TRUE(OpenWithin(door, 1.5f));
  Silence();
  door.OpenCloseDoor();
  EXPECT_EQ(Playing(), c.closing) << c.leaf;
  ASSERT_TRUE(ClosedWithin(door, 1.5f));
  if (box) {
    EXPECT_TRUE(box->Enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, DoorKinds,
    ::testing::Values(KindCase{"Door5", "DuruAtidarymas", "DuruUzdarymas", true},
                      KindCase{"Stalcius1", "StalciausGarsas", "StalciausGarsas", false},
                      KindCase{"SpintosDurys", "SpintosAtidarymas", "SpintosUzdarymas", false},
                      KindCase{"SeifoDureles", "", "", false, false}));

struct FloorCase {
  const char* where;
  Vec3 player;
  bool ghostOutside;
  float volume;
};

class GhostThroughADoor : public Doors, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(GhostThroughADoor, OpensItAndClosesItBehindAtTheVolumeOfItsFloor) {
  const FloorCase c = GetParam();
  Play();
  PlacePlayer(c.player);
  Ghost().exterior = c.ghostOutside;
  Sound("DuruAtidarymas").SetVolume(0.5f);
  Sound("DuruUzdarymas").SetVolume(0.5f);
  game::Door& door = DoorOf("Door5");
  GhostWalksThroughDoor5();

  ASSERT_TRUE(RunUntil([&] { return Sound("DuruAtidarymas").IsPlaying(); }, 4)) << c.where;
  EXPECT_TRUE(GhostInDoorway());
  EXPECT_FLOAT_EQ(Sound("DuruAtidarymas").volume, c.volume) << c.where;
  ASSERT_TRUE(OpenWithin(door, 2));
  ASSERT_TRUE(RunUntil([&] { return Sound("DuruUzdarymas").IsPlaying(); }, 4)) << c.where;
  EXPECT_GT(GhostPos().x, 0.5f);  // on its way out of the volume
  EXPECT_FLOAT_EQ(Sound("DuruUzdarymas").volume, c.volume) << c.where;
  ASSERT_TRUE(ClosedWithin(door, 2));

  // The sources keep that volume until the next open-or-close; the player's own is always full.
  EXPECT_FLOAT_EQ(Sound("DuruAtidarymas").volume, c.volume);
  door.OpenCloseDoor();
  EXPECT_FLOAT_EQ(Sound("DuruAtidarymas").volume, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Floors, GhostThroughADoor,
    ::testing::Values(FloorCase{"the player's floor", {15, 0.24f, 8}, false, 1.0f},
                      FloorCase{"the other floor", {-12, 3.84f, -8}, false, 0.1f},
                      FloorCase{"the ghost outside the house", {15, 0.24f, 8}, true, 0.1f}));

TEST_F(Doors, OnlyTheObjectNamedEnemyMovesADoorThroughItsVolume) {
  game::Door& door = DoorOf("Door5");
  PlacePlayer({0, 0.24f, 0});  // the player stands in the doorway
  Frames(10);
  SceneObject& other = GetScene().CreateObject("Kate");
  other.AddComponent<Rigidbody>().isKinematic = true;
  other.AddComponent<BoxCollider>().size = {0.5f, 1.8f, 0.5f};
  other.GetTransform().SetPosition({0, 0.3f, 0.2f});
  Frames(10);
  EXPECT_FALSE(door.doorState);
  EXPECT_EQ(Get<Animator>("Door5").CurrentState(), "Closed");
  EXPECT_EQ(Playing(), "");

  // The same body under the ghost's name does.
  other.GetTransform().SetPosition({0, 0.3f, 8});
  Frames(2);
  other.SetName("Enemy2");
  other.SetName("Enemy");
  GetScene().Find("Enemy")->SetName("Ghost");  // the real ghost keeps out of it
  other.GetTransform().SetPosition({0, 0.3f, 0.2f});
  Frames(2);
  EXPECT_EQ(Playing(), "DuruAtidarymas");
}

TEST_F(Doors, ADoorThePlayerLeftOpenStaysOpenForTheGhostAndIsClosedBehindIt) {
  Play();
  game::Door& door = DoorOf("Door5");
  door.OpenCloseDoor();
  ASSERT_TRUE(OpenWithin(door, 1.5f));
  Silence();
  GhostWalksThroughDoor5();
  ASSERT_TRUE(RunUntil([&] { return GhostInDoorway(); }, 4));
  Seconds(0.5f);
  EXPECT_EQ(Playing(), "");
  EXPECT_TRUE(door.doorState);
  ASSERT_TRUE(RunUntil([&] { return Sound("DuruUzdarymas").IsPlaying(); }, 4));
  ASSERT_TRUE(ClosedWithin(door, 2));
}

TEST_F(Doors, ADoorStillOpeningWhenTheGhostLeavesItsVolumeIsLeftOpen) {
  Play();
  game::Door& door = DoorOf("Door5");
  GhostWalksThroughDoor5(6);
  ASSERT_TRUE(RunUntil([&] { return Sound("DuruAtidarymas").IsPlaying(); }, 3));
  const float opened = Now();
  ASSERT_TRUE(RunUntil([&] { return GhostPos().x > 1.1f; }, 2));
  EXPECT_LT(Now() - opened, 1.0f);  // it left before the opening ended
  ASSERT_TRUE(OpenWithin(door, 1.5f));
  Seconds(2);
  EXPECT_TRUE(door.doorState);
  EXPECT_FALSE(Sound("DuruUzdarymas").IsPlaying());
}

TEST_F(Doors, TheResetOfARunClosesOpenDoorsDrawersTheSafeAndTheHatchesWithoutASound) {
  const char* closed[] = {"Door5", "Stalcius1", "SeifoDureles", "Liukas1", "Liukas2"};
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* leaf : closed) DoorOf(leaf).OpenCloseDoor();
    DoorOf("SpintosDurys").OpenCloseDoor();
    Seconds(1.5f);
    for (const char* leaf : closed) ASSERT_TRUE(DoorOf(leaf).doorState) << leaf;
    Silence();
    if (pass == 0) {
      Play();  // the run's reset
    } else {
      Controls().ShowQuitDialogMenu();  // and the way back to the menu (the dialog pauses the ghost)
      Controls().OnClickQuitYesToMenu();
    }
    Player().playerHidden = true;
    EXPECT_EQ(Playing(), "");
    Seconds(1.2f);
    EXPECT_EQ(Playing(), "");
    for (const char* leaf : closed) EXPECT_FALSE(DoorOf(leaf).doorState) << leaf;
    EXPECT_TRUE(Get<BoxCollider>("Door5").Enabled());
    EXPECT_TRUE(DoorOf("SpintosDurys").doorState);  // wardrobe doors are not among them
    DoorOf("SpintosDurys").OpenCloseDoor();
    Seconds(1.5f);
  }
}

}  // namespace
}  // namespace nl::test
