#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsLevel.h"

namespace nl::test {
namespace {

struct Capsule {
  PhysicsLevel level;
  SceneObject& obj = level.Obj("Player");
  CharacterController& cc = *obj.GetComponent<CharacterController>();
  Walker& walker = obj.AddComponent<Walker>();
  Vec3 Pos() const { return obj.GetTransform().Position(); }
  void Walk(Vec3 dir, int steps) {
    walker.direction = dir.Normalized();
    level.Steps(steps);
  }
};

TEST(CharacterControllerTest, ClimbsTheStairsToTheUpperFloor) {
  Capsule c;
  c.obj.GetTransform().SetPosition({4, 0.82f, -2.6f});
  c.level.Steps(5);
  EXPECT_TRUE(c.cc.IsGrounded());
  float lastY = c.Pos().y;
  bool everDown = false;
  for (int i = 0; i < 200; ++i) {  // 4 s up 16 risers of 0.19 m
    c.Walk({0, 0, 1}, 1);
    everDown |= c.Pos().y < lastY - 0.05f;
    lastY = c.Pos().y;
  }
  EXPECT_FALSE(everDown);
  EXPECT_NEAR(c.Pos().y, 3.0f + 0.82f, 0.05f);
  EXPECT_GT(c.Pos().z, 3.5f);
  EXPECT_TRUE(c.cc.IsGrounded());
  EXPECT_TRUE(c.cc.Flags() & kCollisionBelow);
}

// A stair in the yard rising 3 m towards +x in 16 risers, its top meeting an upper floor whose slab
// (0.2 thick) also reaches back over the foot of the stair: walking down, the step lift would put the
// head into the side of that slab while the plain move passes under it.
TEST(CharacterControllerTest, WalksDownAStairUnderTheUpperSlabsEdgeAndBackUp) {
  Capsule c;
  Scene& scene = c.level.GetScene();
  const float x0 = -20, run = 0.26f, rise = 3.0f / 16, z = 6;
  auto box = [&](const std::string& name, Vec3 lo, Vec3 hi) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition((lo + hi) * 0.5f);
    o.AddComponent<BoxCollider>().size = hi - lo;
  };
  for (int i = 1; i <= 15; ++i)
    box("Step" + std::to_string(i), {x0 + (i - 1) * run, 0, z - 0.5f}, {x0 + i * run, i * rise, z + 0.5f});
  box("Landing", {x0 + 15 * run, 2.8f, z - 0.5f}, {x0 + 15 * run + 2, 3.0f, z + 0.5f});
  box("SlabOverTheFoot", {x0 - 2, 2.8f, z - 0.5f}, {x0 + 1.0f, 3.0f, z + 0.5f});

  c.obj.GetTransform().SetPosition({x0 + 15 * run + 1, 3.0f + 0.82f, z});
  c.level.Steps(5);
  ASSERT_TRUE(c.cc.IsGrounded());
  auto walkUntil = [&](Vec3 dir, auto arrived) {
    for (int i = 0; i < 200; ++i) {  // 4 s for 5 m
      c.Walk(dir, 1);
      if (arrived()) return true;
    }
    return false;
  };
  EXPECT_TRUE(walkUntil({-1, 0, 0}, [&] { return c.Pos().x < x0 - 0.5f; })) << "stopped on the stair at " << c.Pos().x;
  EXPECT_NEAR(c.Pos().y, 0.82f, 0.05f);
  EXPECT_TRUE(c.cc.IsGrounded());

  EXPECT_TRUE(walkUntil({1, 0, 0}, [&] { return c.Pos().x > x0 + 15 * run + 0.5f; }))
      << "stopped on the way up at " << c.Pos().x;
  EXPECT_NEAR(c.Pos().y, 3.0f + 0.82f, 0.05f);
  EXPECT_TRUE(c.cc.IsGrounded());
}

TEST(CharacterControllerTest, SlidesAlongAWallGroundedWithSideAndBelowFlags) {
  Capsule c;
  c.obj.GetTransform().SetPosition({-5, 0.82f, -2});
  c.Walk({-1, 0, 1}, 50);
  EXPECT_NEAR(c.Pos().x, -6.0f + 0.22f, 0.03f);  // against the west wall, a skin away
  EXPECT_GT(c.Pos().z, -2 + 1.2f);                // and still moving along it
  EXPECT_EQ(c.cc.Flags(), kCollisionSides | kCollisionBelow);
  EXPECT_TRUE(c.cc.IsGrounded());
  EXPECT_NEAR(c.cc.Velocity().x, 0.0f, 0.05f);
  EXPECT_NEAR(c.cc.Velocity().z, 2.2f * 0.7071f, 0.1f);
  const ControllerColliderHit& wall = c.walker.hits.back().object->Name() == "WallWest"
                                          ? c.walker.hits.back()
                                          : c.walker.hits[c.walker.hits.size() - 2];
  EXPECT_EQ(wall.object->Name(), "WallWest");
  EXPECT_EQ(wall.controller, &c.cc);
  EXPECT_NEAR(wall.normal.x, 1.0f, 0.01f);
  EXPECT_NEAR(wall.point.x, -6.0f, 0.03f);
  EXPECT_LT(wall.moveDirection.x, 0.0f);
}

TEST(CharacterControllerTest, ReportsACeilingAbove) {
  Capsule c;
  c.walker.SetEnabled(false);
  c.obj.GetTransform().SetPosition({1, 1.9f, 3});  // head 0.1 under the upper floor
  uint32_t flags = c.cc.Move({0, 0.3f, 0});
  EXPECT_EQ(flags, kCollisionAbove);
  EXPECT_NEAR(c.Pos().y + 0.8f, 2.8f - 0.02f, 0.01f);
}

TEST(CharacterControllerTest, CrouchingShrinksTheCapsuleAndStandingGrowsIt) {
  Capsule c;
  c.level.Steps(5);
  auto playerAt = [&](float y) {
    return !c.level.Physics().OverlapSphere({c.Pos().x, y, c.Pos().z}, 0.05f, c.level.Mask("Player")).empty();
  };
  EXPECT_TRUE(playerAt(1.4f));
  c.cc.height = 0.2f;  // below twice the radius: a sphere of the radius
  c.level.Steps(40);
  EXPECT_NEAR(c.Pos().y, 0.22f + 0.02f, 0.02f);
  EXPECT_FALSE(playerAt(0.8f));
  EXPECT_TRUE(playerAt(0.2f));
  c.obj.GetTransform().SetPosition(c.Pos() + Vec3{0, 0.6f, 0});
  c.cc.height = 1.6f;
  c.level.Steps(20);
  EXPECT_NEAR(c.Pos().y, 0.82f, 0.02f);
  EXPECT_TRUE(playerAt(1.4f));
}

TEST(CharacterControllerTest, PushesALooseBodyFromTheSecondContactAndNeverAKinematicOne) {
  struct Case {
    const char* box;
    bool kinematic;
    float y;
  };
  for (Case k : {Case{"LooseBox", false, 0.3f}, Case{"HeldBox", true, 0.25f}}) {
    Capsule c;
    SceneObject& box = c.level.Obj(k.box);
    box.GetTransform().SetPosition({-3, k.y, 0.5f});
    c.obj.GetTransform().SetPosition({-4.5f, 0.82f, 0.5f});
    c.level.Obj(k.box == std::string("LooseBox") ? "HeldBox" : "LooseBox").SetActive(false);
    c.level.Steps(10);
    const Vec3 boxStart = box.GetTransform().Position();
    // At a slant, so the capsule keeps sliding along the box after it first meets it.
    c.Walk({1, 0, 0.3f}, 60);
    std::vector<Walker::Contact> touches;
    for (auto& t : c.walker.contacts)
      if (t.name == k.box) touches.push_back(t);
    ASSERT_GE(touches.size(), 2u) << k.box;
    EXPECT_FALSE(touches[0].pushed) << k.box;  // the move before touched the floor only
    EXPECT_NE(touches[1].move, touches[0].move);
    EXPECT_EQ(touches[1].pushed, !k.kinematic) << k.box;
    float moved = Distance(box.GetTransform().Position(), boxStart);
    if (k.kinematic) EXPECT_EQ(moved, 0.0f);
    else EXPECT_GT(moved, 0.05f);
  }
}

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

TEST(CharacterControllerTest, WalksUpGentleSlopesAndNotUpSteepOnes) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (Case k : {Case{20, true}, Case{60, false}}) {
    Capsule c;
    // A ramp of triangles in the yard, rising towards +x from x = -20.
    SceneObject& ramp = c.level.GetScene().CreateObject("Ramp");
    ramp.GetTransform().SetPosition({-20, 0, 0});
    auto& mesh = ramp.AddComponent<MeshCollider>();
    const float run = 6, rise = run * std::tan(k.degrees * kDegToRad);
    mesh.vertices = {{0, 0, -2}, {0, 0, 2}, {run, rise, 2}, {run, rise, -2}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};  // counter-clockwise from above
    c.obj.GetTransform().SetPosition({-21, 0.82f, 0});
    c.level.Steps(5);
    c.Walk({1, 0, 0}, 100);
    if (k.climbs) {
      EXPECT_GT(c.Pos().y, 0.82f + 1.0f) << k.degrees;
      EXPECT_TRUE(c.cc.IsGrounded()) << k.degrees;
    } else {
      EXPECT_LT(c.Pos().y, 0.82f + 0.35f) << k.degrees;  // no higher than a step
      EXPECT_LT(c.Pos().x, -19.5f) << k.degrees;
      EXPECT_TRUE(c.cc.Flags() & kCollisionSides) << k.degrees;
    }
  }
}

}  // namespace
}  // namespace nl::test
