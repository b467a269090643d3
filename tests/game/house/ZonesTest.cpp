// The zone volumes of the house: who reaches them (the player the hiding, safe and hatch zones, the
// ghost its crossing), and what entering and leaving each one does.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include <cmath>

#include "game/house/SeifasTrigger.h"
#include "game/house/SpintosDoorTrigger.h"
#include "game/house/StalasTrigger.h"
#include "tests/game/run/HouseScenario.h"

namespace nl::test {
namespace {

class Zones : public HouseScenario {
 protected:
  NavMeshAgent& Agent() { return Get<NavMeshAgent>("Enemy"); }
  // Puts the ghost at a spot, standing, and lets the physics report where it is.
  void GhostTo(const Vec3& p) {
    Agent().ResetPath();
    ASSERT_TRUE(Agent().Warp(p));
    Frames(4);
  }
  Vec3 OpenSpot() { return {-4.6f, 2.4f + 0.84f, 0.5f}; }
};

TEST_F(Zones, TheGhostWalkingThroughABedsVolumeOffersNothing) {
  Launch(1);
  StandInTheOpen();
  SceneObject& bed = Obj("LovaZona1");
  Ghost().Pause();
  GhostTo(*FreeSpotIn(bed));
  const Vec3 spot = *FreeSpotIn(bed);
  EXPECT_FALSE(Shown("ButtonHide"));
  EXPECT_EQ(Player().actualItem, 0);
  EXPECT_EQ(Player().lovaPos, Vec3{});
  GhostTo(Obj("SkalbKambAukstas1_Door5").GetTransform().Position());
  EXPECT_FALSE(Shown("ButtonHide"));
  // it is the layer that keeps the ghost out: on the default layer the same walk offers the bed
  bed.SetLayer(0);
  GhostTo(spot);
  EXPECT_TRUE(Shown("ButtonHide"));
  GhostTo(Obj("SkalbKambAukstas1_Door5").GetTransform().Position());
  bed.SetLayer(16);

  // the player in the same volume is offered the bed, and leaving takes the offer back
  StepInto(bed);
  EXPECT_TRUE(Shown("ButtonHide"));
  EXPECT_EQ(Player().actualItem, 5);
  EXPECT_EQ(Player().lovaPos, bed.GetTransform().Position());
  StepOutTo(OpenSpot());
  EXPECT_FALSE(Shown("ButtonHide"));
  EXPECT_EQ(Player().actualItem, 0);
}

TEST_F(Zones, OnlyTheGhostFlipsItsExteriorFlag) {
  Launch(1);
  SceneObject& crossing = Obj("LaukoRiba");
  const Vec3 c = BoxCentre(crossing);
  ASSERT_FALSE(Ghost().exterior);
  // a player held in the crossing's volume, between the planks, changes nothing
  Player().PauseGame();  // the capsule stays where it is put instead of being pushed off the planks
  Obj("Player").GetTransform().SetPosition({c.x, c.y + 0.1f, c.z});
  Frames(4);
  StepOutTo(OpenSpot());
  EXPECT_FALSE(Ghost().exterior);
  // each of the ghost's entries flips it; two return it
  Ghost().Pause();
  const Vec3 out = Obj("PatrulisPriekis").GetTransform().Position();
  for (bool expected : {true, false}) {
    GhostTo({c.x, c.y, c.z});
    GhostTo(out);
    EXPECT_EQ(Ghost().exterior, expected);
  }
  // and the player meets it on the default layer: the layer is what keeps the player out
  crossing.SetLayer(0);
  Obj("Player").GetTransform().SetPosition({c.x, c.y + 0.1f, c.z});
  Frames(4);
  EXPECT_TRUE(Ghost().exterior);
  StepOutTo(OpenSpot());
}

TEST_F(Zones, TheSafeIsOfferedUntilItIsOpened) {
  Launch(1);
  SceneObject& zone = Obj("Seifas");
  StepInto(zone);
  EXPECT_TRUE(Shown("ButtonOpen"));
  EXPECT_EQ(Player().actualItem, 4);
  StepOutTo(OpenSpot());
  EXPECT_FALSE(Shown("ButtonOpen"));
  EXPECT_EQ(Player().actualItem, 0);
  Get<game::SeifasTrigger>("Seifas").active = false;
  StepInto(zone);
  EXPECT_FALSE(Shown("ButtonOpen"));
  EXPECT_EQ(Player().actualItem, 0);
}

TEST_F(Zones, TheAtticHatchZoneHidesThePlayerWhileTheGhostIsActive) {
  Launch(1);
  SceneObject& attic = Obj("LiukoTrigeris");
  const Vec3 below = Obj("Kambarys2Aukstas2").GetTransform().Position();
  const Vec3 inside = BoxCentre(attic);
  auto sentBelow = [&] { return Distance(Agent().Destination(), below) < 0.6f; };

  Obj("Player").GetTransform().SetPosition(inside);
  Frames(3);
  EXPECT_TRUE(Player().playerHidden);
  EXPECT_TRUE(sentBelow());
  GhostTo(Obj("SkalbKambAukstas1_Door5").GetTransform().Position());
  Agent().SetDestination(Obj("Virtuve_Door3").GetTransform().Position());
  StepOutTo(OpenSpot());
  EXPECT_FALSE(Player().playerHidden);
  EXPECT_TRUE(sentBelow()) << "sent there on leaving too";

  // while the ghost is inactive entering hides no one
  Ghost().isGameOover = true;
  Obj("Player").GetTransform().SetPosition(inside);
  Frames(3);
  EXPECT_FALSE(Player().playerHidden);
  StepOutTo(OpenSpot());

  // hidden on the way in, the ghost frozen on the way out: the player does not stay hidden in the open
  Ghost().isGameOover = false;
  Obj("Player").GetTransform().SetPosition(inside);
  Frames(3);
  ASSERT_TRUE(Player().playerHidden);
  Ghost().isGameOover = true;
  StepOutTo(OpenSpot());
  EXPECT_FALSE(Player().playerHidden);
}

TEST_F(Zones, TheCellarZonesSendTheGhostAway) {
  Launch(1);
  struct Case { const char* zone; const char* room; };
  for (Case c : {Case{"LiukoTrigeris2", "Kambarys2Aukstas1"}, Case{"LiukoTrigeris3", "KoridoriusAukstas2"}}) {
    Agent().SetDestination(Obj("Virtuve_Door3").GetTransform().Position());
    Obj("Player").GetTransform().SetPosition(BoxCentre(Obj(c.zone)));
    Frames(3);
    EXPECT_LT(Distance(Agent().Destination(), Obj(c.room).GetTransform().Position()), 0.6f) << c.zone;
    EXPECT_FALSE(Player().playerHidden) << c.zone;
    StepOutTo(OpenSpot());
  }
}

// Leaving one hiding volume takes back the place it offered, so two that overlap would cancel each
// other's offer for a player standing in both.
TEST_F(Zones, NoTwoHidingVolumesOverlap) {
  Launch(1);
  struct Box { std::string name; Vec3 lo, hi; };
  std::vector<Box> boxes;
  GetScene().ForEachDepthFirst([&](SceneObject& o) {
    if (!o.GetComponent<game::StalasTrigger>() && !o.GetComponent<game::SpintosDoorTrigger>()) return;
    const BoxCollider& box = *o.GetComponent<BoxCollider>();
    const Vec3 c = BoxCentre(o);
    const Quat r = o.GetTransform().Rotation();
    const Vec3 x = r * Vec3{box.size.x / 2, 0, 0}, z = r * Vec3{0, 0, box.size.z / 2};
    const Vec3 half{std::fabs(x.x) + std::fabs(z.x), box.size.y / 2, std::fabs(x.z) + std::fabs(z.z)};
    boxes.push_back({o.Name(), c - half, c + half});
  });
  ASSERT_GE(boxes.size(), 19u);  // every bed, table, bath and wardrobe
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& a = boxes[i];
      const Box& b = boxes[j];
      const bool overlap = a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y &&
                           a.lo.z < b.hi.z && b.lo.z < a.hi.z;
      EXPECT_FALSE(overlap) << a.name << " and " << b.name;
    }
}

}  // namespace
}  // namespace nl::test
