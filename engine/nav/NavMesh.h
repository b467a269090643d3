// The navigation subsystem of a scene: a navigation mesh made when the level has loaded, from the
// enabled static colliders the level marks walkable or obstacle (navArea), with the level's
// NavMeshSettings; path and point queries on it; and the agents that walk it. Agents move once per
// frame, after the game's per-frame steps (OnAnimate). Owned by the Scene; main thread only.
//
// A level loaded from a file has its mesh baked beside it (house.json -> house.navmesh,
// engine/nav/BakedNavMesh.h): the mesh is loaded from there when the file was baked from exactly the
// geometry and settings the scene now has. A missing, stale or damaged file is said on stderr, once,
// with the file and why, and the mesh is built as it would be with no file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace nl {

class NavBackend;
class NavMeshAgent;
class Scene;

struct NavMeshPath {
  enum class Status { Invalid, Partial, Complete };
  Status status = Status::Invalid;  // Partial: ends at the reachable point nearest the target
  std::vector<Vec3> corners;        // [(x, y, z)] from the start to the end, metres
  float Length() const;
};

class NavMesh : public Subsystem {
 public:
  NavMesh(Scene& scene, std::unique_ptr<NavBackend> backend);
  ~NavMesh() override;

  // (Re)builds the mesh from the scene's colliders now. Returns false when there is no walkable
  // geometry or the build fails; LastError() says why.
  bool Build();
  // Like Build, but loads the mesh from `bakedFile` when it was baked from the scene's present geometry
  // and settings; otherwise says why on stderr and builds. BakedFileProblem() keeps the reason.
  bool LoadOrBuild(const std::string& bakedFile);
  // Writes the mesh, with the hash of what it was made from, to `file`; the error, or nothing.
  std::optional<std::string> SaveBaked(const std::string& file) const;
  // Whether a level loaded from a file looks for its baked mesh (on by default). A bake turns it off, so
  // the mesh it writes is always built afresh.
  void UseBakedFiles(bool use) { useBaked_ = use; }
  enum class Source { None, Built, Baked };
  Source MeshSource() const { return source_; }
  const std::string& BakedFileProblem() const { return bakedProblem_; }

  bool IsBuilt() const;
  const std::string& LastError() const { return lastError_; }
  // What the last Build or LoadOrBuild took, loading or building.
  float BuildMilliseconds() const { return buildMs_; }
  int PolygonCount() const;

  // The nearest point on the mesh within `maxDistance` of `position`, if any.
  std::optional<Vec3> SamplePosition(const Vec3& position, float maxDistance) const;
  // A path between two points (each looked up within the query extents). Returns true for a complete
  // or partial path; `path` tells which.
  bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;

  // Subsystem hooks.
  void OnLevelLoaded(Scene& scene) override;
  void OnAnimate(Scene& scene, float dt) override;
  void OnShutdown(Scene& scene) override;

  // Called by the agents; not for game code.
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);

  // The library backend, for benchmarks and backend tests that compare against the bare library.
  NavBackend& Backend() const { return *impl_; }

 private:
  struct Input;
  Input Gather() const;
  bool BuildFrom(const Input& input);
  void StandAgentsOff();
  void PlaceAgents();

  Scene& scene_;
  std::unique_ptr<NavBackend> impl_;
  std::vector<NavMeshAgent*> agents_;
  std::string lastError_;
  float buildMs_ = 0;
  bool useBaked_ = true;
  Source source_ = Source::None;
  uint64_t inputHash_ = 0;  // of what the present mesh was made from
  std::string bakedProblem_;
};

}  // namespace nl
