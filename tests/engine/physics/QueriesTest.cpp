#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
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
  box.size = {1, 1, 6};  // a field change applies at the next step too
  level.Steps(1);
  EXPECT_EQ(hitName(), "Post");
  post.SetActive(false);
  EXPECT_EQ(hitName(), "DividerSouth");
}

}  // namespace
}  // namespace nl::test
