// The navigation subsystem of a scene: a navigation mesh built when the level has loaded, from the
// enabled static colliders the level marks walkable or obstacle (navArea), with the level's
// NavMeshSettings; path and point queries on it; and the agents that walk it. Agents move once per
// frame, after the game's per-frame steps (OnAnimate). Owned by the Scene; main thread only.
#pragma once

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
  bool IsBuilt() const;
  const std::string& LastError() const { return lastError_; }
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
  Scene& scene_;
  std::unique_ptr<NavBackend> impl_;
  std::vector<NavMeshAgent*> agents_;
  std::string lastError_;
  float buildMs_ = 0;
};

}  // namespace nl
