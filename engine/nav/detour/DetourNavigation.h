// The Recast/Detour backend of NavMesh: builds one tile with Recast from world triangles, queries it
// with Detour, and walks each agent along its own dtPathCorridor (one ghost needs no crowd). Included
// only by engine/nav sources, benchmarks and backend tests.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nl {

class NavMeshAgent;
struct NavMeshPath;

struct NavBuildSettings {
  float agentRadius = 0.3f, agentHeight = 1.8f, agentMaxClimb = 0.3f, agentMaxSlope = 45.0f;
  float cellSize = 0.1f, cellHeight = 0.05f;
  Vec3 queryExtents{0.5f, 1.0f, 0.5f};
};

// World triangles to build from: [(x, y, z)] vertices, three indices per triangle, and per triangle
// whether it may be walked on (walkable geometry still needs a gentle enough slope).
struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<unsigned char> walkable;
};

struct AgentState {
  dtPathCorridor corridor;
  bool onMesh = false;
  bool hasPath = false;
  Vec3 position{};      // on the mesh
  Vec3 destination{};
  Vec3 velocity{};
  float remaining = 0;
  Vec3 lastWritten{};   // the object position we last set, to notice moves made by the game
};

class DetourNavigation {
 public:
  static constexpr int kMaxPathPolys = 256;
  static constexpr int kMaxCorners = 32;

  DetourNavigation();
  ~DetourNavigation();

  bool Build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error);
  bool IsBuilt() const { return mesh_ != nullptr; }
  int PolygonCount() const;

  dtNavMesh* Mesh() const { return mesh_; }
  dtNavMeshQuery* Query() const { return query_; }
  const dtQueryFilter& Filter() const { return filter_; }
  const float* Extents() const { return extents_; }

  bool Nearest(const Vec3& p, const float* halfExtents, dtPolyRef& ref, Vec3& out) const;
  std::optional<Vec3> SamplePosition(const Vec3& p, float maxDistance) const;
  bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;

  // Agents.
  std::unique_ptr<AgentState> CreateAgent() const;
  bool Place(AgentState& a, const Vec3& position) const;
  bool SetDestination(AgentState& a, const Vec3& target) const;
  void ResetPath(AgentState& a) const;
  void UpdateAgent(NavMeshAgent& agent, AgentState& a, float dt) const;

 private:
  float RemainingOf(AgentState& a, float* corners, unsigned char* flags, dtPolyRef* polys, int& count) const;

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  float extents_[3] = {0.5f, 1.0f, 0.5f};
  // Scratch for path queries.
  mutable std::vector<dtPolyRef> polys_;
  mutable std::vector<float> straight_;
};

}  // namespace nl
