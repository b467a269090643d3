// What NavMesh asks of a navigation library: build a mesh from world triangles, query it, and move
// agents along paths on it. The Recast/Detour backend (engine/nav/detour/) is the one there is;
// InstallNavigation (engine/nav/NavModule.h) picks it. Main thread only.
#pragma once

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

// An agent as the backend keeps it; the front reads these fields, the backend adds its own state.
struct NavAgentState {
  virtual ~NavAgentState() = default;
  bool onMesh = false;
  bool hasPath = false;
  Vec3 position{};      // on the mesh
  Vec3 destination{};
  Vec3 velocity{};
  float remaining = 0;
  Vec3 lastWritten{};   // the object position we last set, to notice moves made by the game
};

class NavBackend {
 public:
  virtual ~NavBackend() = default;
  // Replaces the mesh; false (with `error`) when nothing walkable came out.
  virtual bool Build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error) = 0;
  virtual bool IsBuilt() const = 0;
  virtual int PolygonCount() const = 0;
  virtual std::optional<Vec3> SamplePosition(const Vec3& p, float maxDistance) const = 0;
  virtual bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const = 0;

  // Agents: each state is made here and only ever given back to this backend.
  virtual std::unique_ptr<NavAgentState> CreateAgent() const = 0;
  virtual bool Place(NavAgentState& a, const Vec3& position) const = 0;
  virtual bool SetDestination(NavAgentState& a, const Vec3& target) const = 0;
  virtual void ResetPath(NavAgentState& a) const = 0;
  virtual void UpdateAgent(NavMeshAgent& agent, NavAgentState& a, float dt) const = 0;

  // Baked meshes (engine/nav/BakedNavMesh.h). What besides the geometry and the settings decides the
  // mesh a build makes (fixed build parameters, the library's data version): part of the hash a baked
  // mesh is checked against, so changing any of it makes older baked files stale.
  virtual std::string BuildRecipe(const NavBuildSettings&) const { return {}; }
  // Whether LoadMesh can take saved meshes.
  virtual bool LoadsSavedMeshes() const { return false; }
  // The built mesh as bytes LoadMesh takes back; empty when there is none or the backend saves none.
  virtual std::vector<unsigned char> SaveMesh() const { return {}; }
  // Replaces the mesh with saved bytes; false (with `error`) when they are refused.
  virtual bool LoadMesh(const std::vector<unsigned char>& data, const NavBuildSettings& settings, std::string& error) {
    error = "this navigation backend loads no saved meshes";
    return false;
  }
};

}  // namespace nl
