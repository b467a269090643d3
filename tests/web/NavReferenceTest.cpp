// The house's navigation answers from Debian's Detour, written for the browser's bridge to match: the
// mesh's input (the triangles NavMesh collects from the house's colliders and its build settings), the
// nearest mesh points around the checkpoints, the paths between them and where an agent's walks end.
// web/test/nav-agreement.mjs (make web-test) runs the same queries through Recast/Detour for wasm.
// The file goes to $NL_NAV_REFERENCE, or nav-reference.json in the working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detour/DetourNavigation.h"
#include "game/house/StalasTrigger.h"
#include "tests/support/GameFixture.h"

namespace nl::test {
namespace {

using nlohmann::json;

// Detour, keeping what it was built from.
class RecordingDetour : public DetourNavigation {
 public:
  bool Build(const NavGeometry& g, const NavBuildSettings& s, std::string& error) override {
    geometry = g;
    settings = s;
    return DetourNavigation::Build(g, s, error);
  }
  NavGeometry geometry;
  NavBuildSettings settings;
};

json Xyz(const Vec3& v) { return json::array({v.x, v.y, v.z}); }

class NavReferenceTest : public GameFixture {};

TEST_F(NavReferenceTest, HouseQueriesFromDetour) {
  Boot("assets/levels/house.json");
  auto owned = std::make_unique<RecordingDetour>();
  RecordingDetour& detour = *owned;
  NavMesh mesh(GetScene(), std::move(owned));
  ASSERT_TRUE(mesh.Build()) << mesh.LastError();

  // Checkpoints: where the player starts, where the ghost stands, and every hiding place.
  std::vector<std::pair<std::string, Vec3>> checkpoints;
  NavMeshAgent* ghost = nullptr;
  GetScene().ForEachDepthFirst([&](SceneObject& o) {
    const bool hide = o.GetComponent<game::StalasTrigger>() != nullptr;
    if (o.Name() == "Player" || hide) checkpoints.emplace_back(o.Name(), o.GetTransform().Position());
    if (!ghost) ghost = o.GetComponent<NavMeshAgent>();
  });
  ASSERT_NE(ghost, nullptr);
  checkpoints.emplace_back("Ghost", ghost->Object().GetTransform().Position());
  // Their objects stand above the floor (a hiding place's trigger, the player's capsule): the floor
  // under each is the checkpoint.
  std::vector<std::pair<std::string, Vec3>> onFloor;
  for (const auto& [name, p] : checkpoints)
    if (auto q = mesh.SamplePosition(p, 2.5f)) onFloor.emplace_back(name, *q);
  checkpoints = onFloor;
  ASSERT_GE(checkpoints.size(), 10u);

  json out;
  const NavGeometry& g = detour.geometry;
  json verts = json::array(), tris = json::array(), walk = json::array();
  for (const Vec3& v : g.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  for (int t : g.triangles) tris.push_back(t);
  for (unsigned char w : g.walkable) walk.push_back(static_cast<int>(w));
  const NavBuildSettings& s = detour.settings;
  out["geometry"] = {{"vertices", verts}, {"triangles", tris}, {"walkable", walk}};
  out["settings"] = {{"agentRadius", s.agentRadius}, {"agentHeight", s.agentHeight},
                     {"agentMaxClimb", s.agentMaxClimb}, {"agentMaxSlope", s.agentMaxSlope},
                     {"cellSize", s.cellSize}, {"cellHeight", s.cellHeight}, {"queryExtents", Xyz(s.queryExtents)}};
  out["polygons"] = mesh.PolygonCount();

  // Nearest points: each checkpoint and points around it, some off the mesh (no answer is an answer).
  json nearest = json::array();
  for (const auto& [name, p] : checkpoints)
    for (const Vec3 d : {Vec3{0, 0, 0}, Vec3{0.4f, 0.5f, 0}, Vec3{0, -0.3f, -0.6f}, Vec3{1.5f, 0, 1.5f}}) {
      const Vec3 q = p + d;
      auto r = mesh.SamplePosition(q, 1.0f);
      nearest.push_back({{"at", Xyz(q)}, {"max", 1.0f}, {"point", r ? Xyz(*r) : json()}});
    }
  out["nearest"] = nearest;

  // Paths from each checkpoint to the next (and the last back to the first).
  json paths = json::array();
  int complete = 0;
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    const auto& [fromName, from] = checkpoints[i];
    const auto& [toName, to] = checkpoints[(i + 1) % checkpoints.size()];
    NavMeshPath path;
    mesh.CalculatePath(from, to, path);
    json corners = json::array();
    for (const Vec3& c : path.corners) corners.push_back(Xyz(c));
    complete += path.status == NavMeshPath::Status::Complete;
    paths.push_back({{"from", Xyz(from)}, {"to", Xyz(to)}, {"status", static_cast<int>(path.status)},
                     {"length", path.Length()}, {"corners", corners}, {"name", fromName + " -> " + toName}});
  }
  EXPECT_GE(complete, static_cast<int>(checkpoints.size()) / 2) << "most checkpoints reach the next";
  out["paths"] = paths;

  // Agent walks: the ghost, on the scene's own Detour mesh, from the player's start to each checkpoint,
  // at a set speed and stopping on the point; only navigation runs, so no game rule steers it.
  NavMesh* sceneMesh = GetScene().Get<NavMesh>();
  ASSERT_NE(sceneMesh, nullptr);
  ghost->stoppingDistance = 0;
  ghost->speed = 3.5f;
  ghost->acceleration = 8.0f;
  ghost->autoBraking = true;
  ghost->isStopped = false;
  json walks = json::array();
  for (size_t i = 1; i < checkpoints.size(); ++i) {
    const Vec3 start = checkpoints[0].second, target = checkpoints[i].second;
    if (!ghost->Warp(start) || !ghost->SetDestination(target)) continue;
    int steps = 0;
    for (; steps < 60 * 40 && ghost->HasPath(); ++steps) sceneMesh->OnAnimate(GetScene(), 1.0f / 60.0f);
    const Vec3 end = ghost->Object().GetTransform().Position() - Vec3{0, ghost->baseOffset, 0};
    walks.push_back({{"from", Xyz(start)}, {"to", Xyz(target)}, {"end", Xyz(end)}, {"arrived", !ghost->HasPath()},
                     {"seconds", steps / 60.0f}, {"name", checkpoints[i].first}});
  }
  EXPECT_GE(walks.size(), checkpoints.size() / 2);
  out["walks"] = walks;

  const char* file = std::getenv("NL_NAV_REFERENCE");
  std::ofstream f(file && *file ? file : "nav-reference.json");
  f << out.dump() << "\n";
  ASSERT_TRUE(f.good());
}

}  // namespace
}  // namespace nl::test
