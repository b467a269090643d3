#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsLevel.h"

namespace nl::test {
namespace {

// The target's near face is at x = -3.1; the screen (another layer) stands in front of it at x = -4.
const Vec3 kTowardsTarget{1, 0, 0};

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (Collider* c : cs) out.push_back(c->Object().Name());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RaycastTest, ReachesExactlyItsLength) {
  PhysicsLevel level;
  const int interactive = level.Mask("Interactive");
  struct Case {
    float originX;
    bool hits;
  };
  for (Case c : {Case{-5.1f, true}, Case{-5.11f, false}, Case{-4.5f, true}}) {
    auto hit = level.Physics().Raycast({c.originX, 1, -3}, kTowardsTarget, 2.0f, interactive);
    ASSERT_EQ(hit.has_value(), c.hits) << "origin x " << c.originX;
    if (!hit) continue;
    EXPECT_EQ(hit->object->Name(), "Target");
    EXPECT_NEAR(hit->distance, -3.1f - c.originX, 1e-3f);
    EXPECT_NEAR(hit->point.x, -3.1f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
  }
}

TEST(RaycastTest, ObjectsOutsideTheMaskDoNotBlock) {
  PhysicsLevel level;
  auto masked = level.Physics().Raycast({-5, 1, -3}, kTowardsTarget, 5, level.Mask("Interactive"));
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->object->Name(), "Target");
  auto all = level.Physics().Raycast({-5, 1, -3}, kTowardsTarget, 5);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->object->Name(), "Screen");
  EXPECT_FALSE(level.Physics().Raycast({-5, 1, -3}, kTowardsTarget, 5, level.Mask("Player")));
}

TEST(RaycastTest, MeetsTriggersOnlyWhenAsked) {
  PhysicsLevel level;
  // Down through the zone trigger onto the floor.
  auto hit = level.Physics().Raycast({-4.5f, 2.5f, 2.5f}, {0, -1, 0}, 5);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Floor");
  level.Physics().SetQueriesHitTriggers(true);
  hit = level.Physics().Raycast({-4.5f, 2.5f, 2.5f}, {0, -1, 0}, 5);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Zone");
  EXPECT_EQ(level.Physics().OverlapSphere({-4.5f, 1, 2.5f}, 0.3f).size(), 1u);
}

TEST(OverlapSphereTest, FindsCollidersOnTheMaskedLayers) {
  PhysicsLevel level;
  const Vec3 between{-3.5f, 1, -3};
  struct Case {
    int mask;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{kAllLayers, {"Screen", "Target"}}, Case{level.Mask("Interactive"), {"Target"}},
                        Case{level.Mask("NotInteractWithPlayer"), {"Screen"}}, Case{level.Mask("Player"), {}}}) {
    EXPECT_EQ(Names(level.Physics().OverlapSphere(between, 0.45f, c.mask)), c.expected) << "mask " << c.mask;
  }
  // Touching is not enough room: a sphere that stops short of both finds nothing.
  EXPECT_TRUE(level.Physics().OverlapSphere(between, 0.35f, kAllLayers).empty());
}

TEST(QueryTest, FollowsCollidersAsTheyAreEnabledMovedAndDisabled) {
  PhysicsLevel level;
  SceneObject& post = level.GetScene().CreateObject("Post");
  post.GetTransform().SetPosition({-2, 1, -1});
  auto& box = post.AddComponent<BoxCollider>();
  auto hitName = [&] {
    auto hit = level.Physics().Raycast({-3.5f, 1, -1}, kTowardsTarget, 10);
    return hit ? hit->object->Name() : std::string("nothing");
  };
  EXPECT_EQ(hitName(), "Post");  // at once, before any step
  box.SetEnabled(false);
  EXPECT_EQ(hitName(), "DividerSouth");
  box.SetEnabled(true);
  post.GetTransform().SetPosition({-2, 1, -3.5f});  // out of the ray's way, seen after the next step
  level.Steps(1);
  EXPECT_EQ(hitName(), "DividerSouth");
  box.size = {1, 1, 6};  // a field change applies at the next step too, once the world is told
  box.FieldsChanged();
  level.Steps(1);
  EXPECT_EQ(hitName(), "Post");
  post.SetActive(false);
  EXPECT_EQ(hitName(), "DividerSouth");
}

// The world looks at a static object only when the object says it changed; an object that lost its
// collider no longer has the world listening (a move afterwards must not reach it).
TEST(QueryTest, StaticCollidersFollowMovesOfTheirAncestorsAndForgetRemovedOnes) {
  PhysicsLevel level;
  SceneObject& cart = level.GetScene().CreateObject("Cart");
  SceneObject& arm = level.GetScene().CreateObject("Arm", &cart);
  SceneObject& post = level.GetScene().CreateObject("Post", &arm);
  post.GetTransform().SetLocalPosition({-2, 1, -1});
  auto& box = post.AddComponent<BoxCollider>();
  auto hitName = [&] {
    auto hit = level.Physics().Raycast({-3.5f, 1, -1}, kTowardsTarget, 10);
    return hit ? hit->object->Name() : std::string("nothing");
  };
  level.Steps(2);
  ASSERT_EQ(hitName(), "Post");
  cart.GetTransform().SetPosition({0, 0, -2.5f});
  (void)arm.GetTransform().Position();  // the arm is read again, the post not yet
  arm.GetTransform().SetLocalPosition({0, 0, 2.5f});  // back in the ray's way, through the arm
  level.Steps(1);
  EXPECT_EQ(hitName(), "Post");
  box.SetEnabled(false);
  level.Steps(1);
  EXPECT_EQ(hitName(), "DividerSouth");
  EXPECT_EQ(post.Watcher(), nullptr);
  cart.GetTransform().SetPosition({0, 0, 1});
  level.Steps(1);
  EXPECT_EQ(hitName(), "DividerSouth");
}

TEST(QueryTest, FollowsACollidersParentAfterEveryStep) {
  PhysicsLevel level;
  SceneObject& cart = level.GetScene().CreateObject("Cart");
  SceneObject& post = level.GetScene().CreateObject("Post", &cart);
  post.GetTransform().SetLocalPosition({-2, 1, -1});
  post.AddComponent<BoxCollider>();
  auto hitName = [&] {
    auto hit = level.Physics().Raycast({-3.5f, 1, -1}, kTowardsTarget, 10);
    return hit ? hit->object->Name() : std::string("nothing");
  };
  level.Steps(2);
  EXPECT_EQ(hitName(), "Post");
  for (float z : {-2.5f, 0.0f, -2.5f}) {  // the cart carries the post out of the ray's way and back
    cart.GetTransform().SetPosition({0, 0, z});
    level.Steps(1);
    EXPECT_EQ(hitName(), z == 0 ? "Post" : "DividerSouth") << "cart at z " << z;
  }
}

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

// Every kind of collider, built where the level puts it: the ray from the west meets its surface.
TEST(ColliderShapeTest, EachKindIsHitAtItsSurface) {
  PhysicsLevel level;
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> make;
    float surfaceX;
  };
  const float z = 1.0f, y = 1.2f;
  const std::vector<Case> cases = {
      {"box scaled, off centre",
       [](SceneObject& o) {
         o.GetTransform().SetLocalScale({2, 1, 1});
         auto& b = o.AddComponent<BoxCollider>();
         b.size = {0.5f, 1, 1};
         b.center = {0.25f, 0, 0};  // scaled with the object: 0.5 to the east
       },
       -2 + 0.5f - 0.5f},
      {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>().radius = 0.3f; }, -2.3f},
      {"capsule along x",
       [](SceneObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.radius = 0.2f;
         c.height = 1.0f;
         c.direction = 0;
       },
       -2.5f},
      {"mesh",
       [](SceneObject& o) {
         auto& m = o.AddComponent<MeshCollider>();
         m.vertices = {{-0.1f, -1, -1}, {-0.1f, 1, -1}, {-0.1f, 0, 1}};
         m.triangles = {0, 2, 1};  // counter-clockwise seen from -x: faces the ray
       },
       -2.1f},
  };
  for (const Case& c : cases) {
    SceneObject& o = level.GetScene().CreateObject(c.name);
    o.GetTransform().SetPosition({-2, y, z});
    c.make(o);
    auto hit = level.Physics().Raycast({-3.5f, y, z}, {1, 0, 0}, 3);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->object, &o) << c.name;
    EXPECT_NEAR(hit->point.x, c.surfaceX, 2e-3f) << c.name;
    level.GetScene().Destroy(o);
    level.Steps(1);
  }
}

TEST(ColliderShapeTest, ARayLeavingTheSurfaceItStartsOnIsNotStopped) {
  PhysicsLevel level;
  // From the top face of the held box, outwards: the ray goes on to the target beyond.
  SceneObject& held = level.Obj("HeldBox");
  held.GetTransform().SetPosition({-4, 0.75f, -3.5f});
  level.Steps(1);
  auto hit = level.Physics().Raycast({-4, 1.0f, -3.5f}, Vec3{0, 0, 1}, 0.3f);
  EXPECT_FALSE(hit);
  auto up = level.Physics().Raycast({-4, 1.0f, -3.5f}, Vec3{0, 1, 0}, 1);
  EXPECT_FALSE(up);
}

TEST(ColliderShapeTest, ABadMeshIsReportedAndLeftEmpty) {
  PhysicsLevel level;
  SceneObject& o = level.GetScene().CreateObject("Ramp", &level.Obj("House"));
  o.GetTransform().SetPosition({-2, 1, 1});
  auto& m = o.AddComponent<MeshCollider>();
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  m.triangles = {0, 1, 7};
  testing::internal::CaptureStderr();
  auto hit = level.Physics().Raycast({-3.5f, 1.2f, 1.1f}, {1, 0, 0}, 3);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(hit && hit->object == &o);
  EXPECT_NE(err.find("House/Ramp"), std::string::npos) << err;
  EXPECT_NE(err.find("\"triangles\""), std::string::npos) << err;
}

}  // namespace
}  // namespace nl::test
