#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsLevel.h"

namespace nl::test {
namespace {

using Events = std::vector<std::string>;

const Vec3 kInZone{-4.5f, 0.82f, 2.5f};
const Vec3 kOutOfZone{-4.5f, 0.82f, -1.0f};

struct TriggerFixture {
  PhysicsLevel level;
  TriggerLog& zone = level.Obj("Zone").AddComponent<TriggerLog>();
  TriggerLog& player = level.Obj("Player").AddComponent<TriggerLog>();
  SceneObject& playerObj = level.Obj("Player");
  void Place(const Vec3& p) { playerObj.GetTransform().SetPosition(p); }
};

TEST(TriggerTest, WalkingThroughReportsEnterAndLeaveOnceToBothObjects) {
  TriggerFixture f;
  auto& walker = f.playerObj.AddComponent<Walker>();
  walker.direction = {0, 0, 1};
  f.level.Steps(150);  // 3 s at 2.2 m/s: from z = -1 through the zone (z 1.5..3.5) to the north wall
  walker.direction = {0, 0, -1};
  f.level.Steps(150);
  EXPECT_EQ(f.zone.events, (Events{"enter Player", "exit Player", "enter Player", "exit Player"}));
  EXPECT_EQ(f.player.events, (Events{"enter Zone", "exit Zone", "enter Zone", "exit Zone"}));
}

TEST(TriggerTest, PlacingAtOnceInAndOutReportsAfterTheStep) {
  TriggerFixture f;
  f.level.Steps(2);
  f.Place(kInZone);
  EXPECT_TRUE(f.zone.events.empty());  // nothing before the step
  f.level.Steps(1);
  EXPECT_EQ(f.zone.events, (Events{"enter Player"}));
  f.level.Steps(20);  // staying inside reports nothing more
  f.Place(kOutOfZone);
  f.level.Steps(3);
  EXPECT_EQ(f.zone.events, (Events{"enter Player", "exit Player"}));
}

TEST(TriggerTest, DisablingEitherSideOrItsObjectLeaves) {
  struct Case {
    const char* what;
    std::function<void(TriggerFixture&, bool)> set;  // false: take away, true: bring back
  };
  const std::vector<Case> cases = {
      {"player capsule", [](TriggerFixture& f, bool on) { f.playerObj.GetComponent<CharacterController>()->SetEnabled(on); }},
      {"zone collider", [](TriggerFixture& f, bool on) { f.level.Get<BoxCollider>("Zone").SetEnabled(on); }},
      {"player object", [](TriggerFixture& f, bool on) { f.playerObj.SetActive(on); }},
  };
  for (const Case& c : cases) {
    TriggerFixture f;
    f.Place(kInZone);
    f.level.Steps(1);
    c.set(f, false);
    EXPECT_EQ(f.zone.events, (Events{"enter Player", "exit Player"})) << c.what;  // at once
    f.level.Steps(5);
    c.set(f, true);
    f.level.Steps(1);
    EXPECT_EQ(f.zone.events, (Events{"enter Player", "exit Player", "enter Player"})) << c.what;
  }
}

TEST(TriggerTest, DestroyingAnObjectInsideLeavesOnce) {
  TriggerFixture f;
  f.Place(kInZone);
  f.level.Steps(1);
  f.level.GetScene().Destroy(f.playerObj);
  f.level.Steps(3);
  EXPECT_EQ(f.zone.events, (Events{"enter Player", "exit Player"}));
}

// A trap springs once: it switches its own volume off in the enter report.
class SpringsOnce : public ComponentOf<SpringsOnce> {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider& other) override {
    events.push_back("enter " + other.Object().Name());
    Object().GetComponent<BoxCollider>()->SetEnabled(false);
  }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.Object().Name()); }
};

TEST(TriggerTest, AVolumeSwitchedOffInItsOwnReportLeavesOnceAndNeverReenters) {
  TriggerFixture f;
  auto& trap = f.level.Obj("Zone").AddComponent<SpringsOnce>();
  f.Place(kInZone);
  f.level.Steps(10);
  EXPECT_EQ(trap.events, (Events{"enter Player", "exit Player"}));
  EXPECT_EQ(f.player.events, (Events{"enter Zone", "exit Zone"}));
}

TEST(TriggerTest, OnlyBodiesCapsulesAndMoversEnter) {
  PhysicsLevel level;
  auto& zone = level.Obj("Zone").AddComponent<TriggerLog>();
  SceneObject& post = level.GetScene().CreateObject("Post");
  post.GetTransform().SetPosition({-4.5f, 1, 2.5f});
  post.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
  level.Steps(3);
  EXPECT_TRUE(zone.events.empty());  // static geometry in a volume is not an entering object
  level.Physics().AddTriggerMover(post);
  level.Steps(1);
  EXPECT_EQ(zone.events, (Events{"enter Post"}));
  SceneObject& crate = level.GetScene().CreateObject("Crate");
  crate.GetTransform().SetPosition({-4.5f, 1.5f, 2.0f});
  crate.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
  auto& body = crate.AddComponent<Rigidbody>();
  level.Steps(250);  // falls through the volume onto the floor and falls asleep there, still inside
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_EQ(zone.events, (Events{"enter Post", "enter Crate"}));
  level.Physics().RemoveTriggerMover(post);
  level.Steps(1);
  EXPECT_EQ(zone.events, (Events{"enter Post", "enter Crate", "exit Post"}));
}

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

// Overlap means touching: a mover a few millimetres short of a volume stays out, whatever the broadphase
// bounds say (a tilted box's bounds reach well past its sides), and one a few millimetres in enters.
TEST(TriggerTest, NearMissesStayOutAndGrazesEnter) {
  const float r = 0.1f;                                   // the sphere's radius
  const Vec3 side = Vec3{1, 0, 1} * (1 / std::sqrt(2.0f));  // the normal of a side of the tilted box
  struct Case {
    const char* what;
    bool capsule;   // the player's capsule at the zone (z from 1.5), else a sphere at the tilted box
    Vec3 position;  // the capsule's centre, or the sphere's centre from the box's centre
    bool enters;
  };
  const float capsuleZ = 1.5f - 0.22f;  // the zone's south face less the capsule's radius
  const std::vector<Case> cases = {
      {"capsule 5 mm short of the zone", true, {-4.5f, 0.82f, capsuleZ - 0.005f}, false},
      {"capsule 5 mm into the zone", true, {-4.5f, 0.82f, capsuleZ + 0.005f}, true},
      {"sphere in the tilted box's bounds, 25 cm off its side", false, {0.6f, 0, 0.6f}, false},
      {"sphere 5 mm off the tilted side", false, side * (0.5f + r + 0.005f), false},
      {"sphere 5 mm into the tilted side", false, side * (0.5f + r - 0.005f), true},
  };
  for (const Case& c : cases) {
    TriggerFixture f;
    const Vec3 boxCentre{-4.5f, 1, 0};
    SceneObject& box = f.level.GetScene().CreateObject("Tilted");
    box.GetTransform().SetPosition(boxCentre);
    box.GetTransform().SetEulerAngles({0, 45, 0});
    auto& volume = box.AddComponent<BoxCollider>();
    volume.size = {1, 1, 1};
    volume.isTrigger = true;
    TriggerLog& tilted = box.AddComponent<TriggerLog>();
    if (c.capsule) {
      f.Place(c.position);
    } else {
      SceneObject& ball = f.level.GetScene().CreateObject("Ball");
      ball.GetTransform().SetPosition(boxCentre + c.position);
      ball.AddComponent<SphereCollider>().radius = r;
      f.level.Physics().AddTriggerMover(ball);
    }
    f.level.Steps(3);
    const Events& seen = c.capsule ? f.zone.events : tilted.events;
    EXPECT_EQ(seen, c.enters ? Events{c.capsule ? "enter Player" : "enter Ball"} : Events{}) << c.what;
  }
}

TEST(TriggerTest, ACopyOfAVolumeReportsOnItsOwn) {
  PhysicsLevel level;
  SceneObject& zone = level.Obj("Zone");
  auto& original = zone.AddComponent<TriggerLog>();
  auto& player = level.Obj("Player").AddComponent<TriggerLog>();
  SceneObject& copy = level.GetScene().Instantiate(zone);
  copy.GetTransform().SetPosition({-4.5f, 1, -1});  // around the player
  level.Steps(2);
  EXPECT_TRUE(original.events.empty());
  EXPECT_EQ(copy.GetComponent<TriggerLog>()->events, (std::vector<std::string>{"enter Player"}));
  level.GetScene().Destroy(copy);
  level.Steps(1);
  EXPECT_EQ(player.events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST(QueryTest, FollowsALayerChangeFromTheNextStep) {
  PhysicsLevel level;
  SceneObject& target = level.Obj("Target");
  auto cast = [&] { return level.Physics().Raycast({-5, 1, -3}, {1, 0, 0}, 5, level.Mask("Interactive")); };
  ASSERT_TRUE(cast());
  target.SetLayer(0);
  level.Steps(1);
  EXPECT_FALSE(cast());
  EXPECT_EQ(level.Physics().Raycast({-3.5f, 1, -3}, {1, 0, 0}, 5, 1)->object, &target);
}

}  // namespace
}  // namespace nl::test
