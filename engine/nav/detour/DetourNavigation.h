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
#include "engine/nav/NavBackend.h"

namespace nl {

// What Detour keeps of an agent besides the front's fields: its path corridor.
struct AgentState : NavAgentState {
  dtPathCorridor corridor;
};

class DetourNavigation : public NavBackend {
 public:
  static constexpr int kMaxPathPolys = 256;
  static constexpr int kMaxCorners = 32;

  DetourNavigation();
  ~DetourNavigation();

  bool Build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error) override;
  bool IsBuilt() const override { return mesh_ != nullptr; }
  int PolygonCount() const override;

  dtNavMesh* Mesh() const { return mesh_; }
  dtNavMeshQuery* Query() const { return query_; }
  const dtQueryFilter& Filter() const { return filter_; }
  const float* Extents() const { return extents_; }

  bool Nearest(const Vec3& p, const float* halfExtents, dtPolyRef& ref, Vec3& out) const;
  std::optional<Vec3> SamplePosition(const Vec3& p, float maxDistance) const override;
  bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const override;

  // Agents.
  std::unique_ptr<NavAgentState> CreateAgent() const override;
  bool Place(NavAgentState& a, const Vec3& position) const override;
  bool SetDestination(NavAgentState& a, const Vec3& target) const override;
  void ResetPath(NavAgentState& a) const override;
  void UpdateAgent(NavMeshAgent& agent, NavAgentState& a, float dt) const override;

  // Baked meshes: the saved mesh is the one tile's data as dtCreateNavMeshData made it.
  std::string BuildRecipe(const NavBuildSettings& settings) const override;
  bool LoadsSavedMeshes() const override { return true; }
  std::vector<unsigned char> SaveMesh() const override;
  bool LoadMesh(const std::vector<unsigned char>& data, const NavBuildSettings& settings, std::string& error) override;

 private:
  // Frees the mesh and its query before a build or a load; the settings' query extents apply from now.
  void Clear(const NavBuildSettings& settings);
  // Makes `data` (dtAlloc'ed, taken in every case) the mesh and sets up its query.
  bool Install(unsigned char* data, int dataSize, std::string& error);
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
