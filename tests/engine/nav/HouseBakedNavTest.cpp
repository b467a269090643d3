// The house ships its navigation mesh baked (assets/levels/house.navmesh): the game loads it as it is,
// with no message, and every path through it is the path a mesh built at load would give.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detour/DetourNavigation.h"
#include "game/house/StalasTrigger.h"
#include "tests/support/GameFixture.h"

namespace nl::test {
namespace {

class HouseBakedNavTest : public GameFixture {};

TEST_F(HouseBakedNavTest, TheShippedMeshIsLoadedAndGivesTheBuiltMeshsPaths) {
  ::testing::internal::CaptureStderr();
  Boot("assets/levels/house.json");
  const std::string err = ::testing::internal::GetCapturedStderr();
  NavMesh* loaded = GetScene().Get<NavMesh>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->MeshSource(), NavMesh::Source::Baked)
      << loaded->BakedFileProblem() << " (regenerate: make house)";
  EXPECT_EQ(err.find("navigation mesh"), std::string::npos) << err;

  NavMesh built(GetScene(), std::make_unique<DetourNavigation>());
  ASSERT_TRUE(built.Build()) << built.LastError();
  EXPECT_EQ(built.PolygonCount(), loaded->PolygonCount());

  // Between every two of the player's start, the ghost and the hiding places.
  std::vector<Vec3> points;
  GetScene().ForEachDepthFirst([&](SceneObject& o) {
    if (o.Name() == "Player" || o.GetComponent<game::StalasTrigger>() || o.GetComponent<NavMeshAgent>())
      if (auto p = built.SamplePosition(o.GetTransform().Position(), 2.5f)) points.push_back(*p);
  });
  ASSERT_GE(points.size(), 10u);
  int complete = 0;
  for (const Vec3& from : points)
    for (const Vec3& to : points) {
      NavMeshPath a, b;
      ASSERT_EQ(built.CalculatePath(from, to, a), loaded->CalculatePath(from, to, b));
      ASSERT_EQ(a.status, b.status);
      ASSERT_EQ(a.corners.size(), b.corners.size());
      for (size_t i = 0; i < a.corners.size(); ++i)
        ASSERT_TRUE(a.corners[i].x == b.corners[i].x && a.corners[i].y == b.corners[i].y &&
                    a.corners[i].z == b.corners[i].z);
      complete += a.status == NavMeshPath::Status::Complete;
    }
  EXPECT_GT(complete, static_cast<int>(points.size() * points.size()) / 2);
}

}  // namespace
}  // namespace nl::test
