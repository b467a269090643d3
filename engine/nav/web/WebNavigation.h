// The browser's backend of NavMesh: Recast/Detour compiled to wasm by @recast-navigation, reached
// through the page's bridge (web/nav/nav-bridge.mjs, as globalThis.nlNav). Builds and queries follow
// the Detour backend's rules, and it loads the mesh the native build baked beside the level (the same
// tile data) when the engine finds it matches the level; an agent walks the straight path to its
// destination, worked out again each step (one ghost needs no corridor), kept on the mesh by a surface
// walk. Browser builds only.
#pragma once

#include <string>
#include <vector>

#include "engine/nav/NavBackend.h"

namespace nl {

struct WebAgentState : NavAgentState {
  double polyRef = 0;  // Detour's polygon reference under the agent (a 64-bit id, exact in a double)
};

class WebNavigation : public NavBackend {
 public:
  bool Build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error) override;
  bool IsBuilt() const override { return built_; }
  int PolygonCount() const override;
  std::optional<Vec3> SamplePosition(const Vec3& p, float maxDistance) const override;
  bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const override;

  std::unique_ptr<NavAgentState> CreateAgent() const override;
  bool Place(NavAgentState& a, const Vec3& position) const override;
  bool SetDestination(NavAgentState& a, const Vec3& target) const override;
  void ResetPath(NavAgentState& a) const override;
  void UpdateAgent(NavMeshAgent& agent, NavAgentState& a, float dt) const override;

  std::string BuildRecipe(const NavBuildSettings& s) const override;
  bool LoadsSavedMeshes() const override { return true; }
  bool LoadMesh(const std::vector<unsigned char>& data, const NavBuildSettings& s, std::string& error) override;

 private:
  bool built_ = false;
};

}  // namespace nl
