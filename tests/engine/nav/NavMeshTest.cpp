#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "tests/engine/physics/PhysicsLevel.h"

namespace nl::test {
namespace {

const Vec3 kRoomA{-4, 0, -2};
const Vec3 kUpstairs{1.5f, 3, 3};

TEST(NavMeshTest, JoinsBothRoomsThroughTheDoorwayAndTheStairsToTheUpperFloor) {
  PhysicsLevel level;
  NavMesh& nav = level.Nav();
  ASSERT_TRUE(nav.IsBuilt()) << nav.LastError();
  EXPECT_GT(nav.PolygonCount(), 0);
  NavMeshPath path;
  ASSERT_TRUE(nav.CalculatePath(kRoomA, kUpstairs, path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.back().y, 3.0f, 0.1f);
  EXPECT_NEAR(path.corners.back().x, kUpstairs.x, 0.05f);
  // The way from room A to room B leads through the doorway (the door leaf is not an obstacle).
  bool throughDoorway = false;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    Vec3 a = path.corners[i - 1], b = path.corners[i];
    if ((a.x < 0) != (b.x < 0)) {
      float t = -a.x / (b.x - a.x);
      float z = a.z + (b.z - a.z) * t;
      throughDoorway = std::fabs(z) < 0.5f;
    }
  }
  EXPECT_TRUE(throughDoorway);
  // Along the stairs, not through the air: longer than the straight line.
  EXPECT_GT(path.Length(), Distance(kRoomA, kUpstairs) + 1.0f);
  // The yard outside joins through the gate in the west wall.
  ASSERT_TRUE(nav.CalculatePath({-18, 0, -6}, kUpstairs, path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Complete);
}

TEST(NavMeshTest, SamplesPointsNearTheMeshOnly) {
  PhysicsLevel level;
  NavMesh& nav = level.Nav();
  struct Case {
    Vec3 point;
    float maxDistance;
    bool found;
  };
  for (const Case& c : {Case{{-3, 0.5f, 1}, 1.0f, true},      // above the floor of room A
                        Case{{4, 3.5f, 3}, 1.0f, true},       // above the upper floor
                        Case{{-5.95f, 0, 0}, 0.1f, false},    // against a wall: the mesh keeps its radius away
                        Case{{20, 0, 20}, 5.0f, false},       // outside the house
                        Case{{-3, 1.5f, 1}, 1.0f, false}}) {  // too high above the floor
    auto p = nav.SamplePosition(c.point, c.maxDistance);
    EXPECT_EQ(p.has_value(), c.found) << c.point.x << " " << c.point.y << " " << c.point.z;
    if (p) {
      EXPECT_LE(Distance(*p, c.point), c.maxDistance);
    }
  }
  NavMeshPath path;
  EXPECT_FALSE(nav.CalculatePath(kRoomA, {20, 0, 20}, path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Invalid);
}

TEST(NavMeshTest, ObstaclesAreNotWalkable) {
  PhysicsLevel level;
  // The top of a wall is flat, but walls are obstacles; the stair blocks are walkable.
  EXPECT_FALSE(level.Nav().SamplePosition({-6.1f, 6, 0}, 0.5f));
  EXPECT_TRUE(level.Nav().SamplePosition({4, 1.5f, 0}, 0.5f));
}

}  // namespace
}  // namespace nl::test

namespace nl::test {
namespace {

TEST(NavMeshTest, RebuildingPlacesTheAgentsOnTheNewMesh) {
  PhysicsLevel level;
  auto& agent = level.Get<NavMeshAgent>("Enemy");
  ASSERT_TRUE(agent.SetDestination({4, 0, -3}));
  // A wall across room A's doorway side: the rebuilt mesh has no way through it.
  SceneObject& block = level.GetScene().CreateObject("Block");
  block.GetTransform().SetPosition({-0.5f, 1, 0});
  auto& box = block.AddComponent<BoxCollider>();
  box.size = {0.4f, 2, 8};
  box.navArea = NavArea::Obstacle;
  ASSERT_TRUE(level.Nav().Build());
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());
  EXPECT_FALSE(agent.SetDestination({4, 0, -3}));  // room B is out of reach now
  level.Steps(5);
  EXPECT_TRUE(agent.SetDestination({-4, 0, -3}));
}

}  // namespace
}  // namespace nl::test
