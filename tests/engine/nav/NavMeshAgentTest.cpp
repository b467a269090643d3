/*
 * Drives a NavMeshAgent over the mesh of a small physics level and checks how it walks, stops, is
 * placed and refuses bad destinations. Most tests use the level's Enemy through Ghost: they set a
 * destination, advance the level with Steps and compare position, velocity and path. Movement
 * needs those steps, while accepting a destination, warping and enabling must show their result
 * before the next one.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "tests/engine/physics/PhysicsLevel.h"

namespace nl::test {
namespace {

const Vec3 kUpstairs{1.5f, 3, 3};

struct Ghost {
  PhysicsLevel level;
  // The level must stay the first member: members are initialised in the order of declaration, and
  // these references point into it.
  SceneObject& obj = level.Obj("Enemy");
  NavMeshAgent& agent = *obj.GetComponent<NavMeshAgent>();
  Vec3 Pos() const { return obj.GetTransform().Position(); }
  // Frames of 1/60 s until the agent stops with no path; false after `seconds`.
  bool WalkUntilArrived(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
      level.Steps(1);
      // An agent that had no path to begin with also counts as arrived, so check that
      // SetDestination succeeded before calling this.
      if (!agent.HasPath()) return true;
    }
    return false;
  }
};

TEST(NavMeshAgentTest, WalksUpstairsFacingItsWayAndArrivesStandingStill) {
  Ghost g;
  ASSERT_TRUE(g.agent.IsOnNavMesh());
  ASSERT_TRUE(g.agent.SetDestination(kUpstairs));
  EXPECT_TRUE(g.agent.HasPath());
  EXPECT_FALSE(g.agent.PathPending());
  EXPECT_GT(g.agent.RemainingDistance(), 10.0f);  // known at once, along the path
  g.level.Steps(50);
  const Vec3 v = g.agent.Velocity();
  EXPECT_NEAR(v.Length(), g.agent.speed, 0.05f);
  // Height is dropped from the velocity because the way may climb while the body stays upright. A
  // dot product above 0.95 allows about 18 degrees between facing and walking.
  EXPECT_GT(Dot(g.obj.GetTransform().Forward(), Vec3{v.x, 0, v.z}.Normalized()), 0.95f);

  ASSERT_TRUE(g.WalkUntilArrived(30));
  EXPECT_TRUE(g.agent.Velocity() == Vec3{});
  EXPECT_LE(g.agent.RemainingDistance(), g.agent.stoppingDistance);
  // Distance on the floor plan only; the height has its own check with its own tolerance below.
  EXPECT_LE(Distance(Vec3{g.Pos().x, 0, g.Pos().z}, Vec3{kUpstairs.x, 0, kUpstairs.z}),
            g.agent.stoppingDistance + 0.01f);
  EXPECT_NEAR(g.Pos().y, 3.0f, 0.1f);
  const Vec3 rest = g.Pos();
  g.level.Steps(20);
  EXPECT_EQ(g.Pos(), rest);
}

TEST(NavMeshAgentTest, RefusesPointsOffTheMeshAndKeepsItsPath) {
  Ghost g;
  ASSERT_TRUE(g.agent.SetDestination(kUpstairs));
  for (Vec3 off : {Vec3{20, 0, 20}, Vec3{-6.1f, 6, 0}, Vec3{-3, 2.5f, 1}}) {
    EXPECT_FALSE(g.agent.SetDestination(off)) << off.x << " " << off.y << " " << off.z;
    EXPECT_TRUE(g.agent.HasPath());
    // Comparing x is enough, since 1.5 differs from the x of each refused point.
    EXPECT_EQ(g.agent.Destination().x, kUpstairs.x);
  }
}

TEST(NavMeshAgentTest, StopsAndResumesKeepingThePathAndClearsIt) {
  Ghost g;
  ASSERT_TRUE(g.agent.SetDestination(kUpstairs));
  g.level.Steps(20);
  g.agent.isStopped = true;
  g.level.Steps(1);
  // Read one frame after the stop, so that whatever this frame still does is not taken for
  // movement.
  const Vec3 held = g.Pos();
  const float remaining = g.agent.RemainingDistance();
  g.level.Steps(30);
  EXPECT_EQ(g.Pos(), held);
  EXPECT_TRUE(g.agent.Velocity() == Vec3{});
  EXPECT_TRUE(g.agent.HasPath());
  EXPECT_FLOAT_EQ(g.agent.RemainingDistance(), remaining);
  g.agent.isStopped = false;
  g.level.Steps(30);
  EXPECT_LT(g.agent.RemainingDistance(), remaining - 0.5f);

  // Unlike isStopped, this drops the path, so there is nothing to resume.
  g.agent.ResetPath();
  EXPECT_FALSE(g.agent.HasPath());
  const Vec3 cleared = g.Pos();
  g.level.Steps(10);
  EXPECT_EQ(g.Pos(), cleared);
  EXPECT_TRUE(g.agent.Velocity() == Vec3{});
}

TEST(NavMeshAgentTest, IsPlacedAtOnceByWarpOrByMovingItsObject) {
  Ghost g;
  ASSERT_TRUE(g.agent.SetDestination(kUpstairs));
  // The target is 0.3 above the floor: Warp keeps x and z, brings the height down to the mesh and
  // drops the path.
  ASSERT_TRUE(g.agent.Warp({-4, 0.3f, -2}));
  const Vec3 placed = g.Pos();  // on the floor, before any frame
  EXPECT_NEAR(placed.x, -4, 1e-3f);
  EXPECT_NEAR(placed.y, 0, 0.06f);
  EXPECT_NEAR(placed.z, -2, 1e-3f);
  EXPECT_FALSE(g.agent.HasPath());
  EXPECT_FALSE(g.agent.Warp({20, 0, 20}));
  EXPECT_EQ(g.Pos(), placed);
  EXPECT_TRUE(g.agent.IsOnNavMesh());

  // Moving the object places the agent there; a destination it had is kept.
  ASSERT_TRUE(g.agent.SetDestination(kUpstairs));
  // Unlike Warp, this is checked after a frame has run, and the path survives. The tolerance of
  // 0.1 leaves room for walking during that frame.
  g.obj.GetTransform().SetPosition({4, 0, -3});
  g.level.Steps(1);
  EXPECT_NEAR(g.Pos().x, 4, 0.1f);
  EXPECT_NEAR(g.Pos().z, -3, 0.1f);
  EXPECT_TRUE(g.agent.HasPath());
}

TEST(NavMeshAgentTest, DisabledAgentsRefuseDestinationsAndRejoinTheMeshWhenEnabled) {
  Ghost g;
  g.agent.SetEnabled(false);
  EXPECT_FALSE(g.agent.SetDestination(kUpstairs));
  // Moved while disabled and 0.2 above the floor, so enabling has to find the mesh at the new
  // place and set the height, without a frame in between.
  g.obj.GetTransform().SetPosition({3, 0.2f, -3});
  g.agent.SetEnabled(true);
  EXPECT_TRUE(g.agent.IsOnNavMesh());
  EXPECT_NEAR(g.Pos().y, 0.0f, 0.06f);
  EXPECT_TRUE(g.agent.SetDestination(kUpstairs));
}

TEST(NavMeshAgentTest, AnAgentWithoutABodyStillEntersTriggers) {
  PhysicsLevel level;
  SceneObject& walker = level.GetScene().CreateObject("Walker");
  walker.GetTransform().SetPosition({-2, 0, -2});
  walker.AddComponent<BoxCollider>().center = {0, 0.9f, 0};
  // Added once the position is set, so the agent joins the mesh there and can take a destination
  // before any frame.
  auto& agent = walker.AddComponent<NavMeshAgent>();
  agent.speed = 2;
  auto& door = level.Obj("DurysParent1").AddComponent<TriggerLog>();
  ASSERT_TRUE(agent.SetDestination({2, 0, 0}));
  level.Steps(300);
  // The whole list is compared, so a repeated enter or a missing exit fails too.
  EXPECT_EQ(door.events, (std::vector<std::string>{"enter Walker", "exit Walker"}));
}

}  // namespace
}  // namespace nl::test
