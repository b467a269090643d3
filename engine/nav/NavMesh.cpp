#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavBackend.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace nl {

NavMesh::NavMesh(Scene& scene, std::unique_ptr<NavBackend> backend) : scene_(scene), impl_(std::move(backend)) {}

NavMesh::~NavMesh() = default;

bool NavMesh::Build() {
  auto t0 = std::chrono::steady_clock::now();
  NavBuildSettings settings;
  NavGeometry geometry;
  bool haveSettings = false;
  scene_.ForEachDepthFirst([&](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    if (!haveSettings)
      if (NavMeshSettings* s = o.GetComponent<NavMeshSettings>()) {
        haveSettings = true;
        settings = {s->agentRadius, s->agentHeight, s->agentMaxClimb, s->agentMaxSlope,
                    s->cellSize,    s->cellHeight,  s->queryExtents};
      }
    for (Collider* c : o.GetComponents<Collider>()) {
      // Only static geometry: moving bodies and capsules are not part of the floor plan.
      if (!c->IsActiveAndEnabled() || c->isTrigger || c->navArea == NavArea::None) continue;
      if (c->AttachedRigidbody() || dynamic_cast<CharacterController*>(c)) continue;
      c->AppendWorldTriangles(geometry.vertices, geometry.triangles);
      geometry.walkable.resize(geometry.triangles.size() / 3, c->navArea == NavArea::Walkable ? 1 : 0);
    }
  });
  // The agents' paths refer to the old mesh: they stand off it until placed on the new one.
  for (NavMeshAgent* a : agents_) {
    a->link_.state->onMesh = false;
    a->link_.state->hasPath = false;
  }
  bool ok = impl_->Build(geometry, settings, lastError_);
  buildMs_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (!ok) return false;
  lastError_.clear();
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_))
    if (a->link_.state && a->IsActiveAndEnabled()) a->Warp(a->GetTransform().Position() - Vec3{0, a->baseOffset, 0});
  return true;
}

bool NavMesh::IsBuilt() const { return impl_->IsBuilt(); }
int NavMesh::PolygonCount() const { return impl_->PolygonCount(); }

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& position, float maxDistance) const {
  return impl_->SamplePosition(position, maxDistance);
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
  return impl_->CalculatePath(from, to, path);
}

void NavMesh::OnLevelLoaded(Scene&) {
  // Agents enabled during the load were waiting for the mesh; Build places them.
  if (!Build()) std::fprintf(stderr, "navigation mesh not built: %s\n", lastError_.c_str());
}

void NavMesh::OnAnimate(Scene&, float dt) {
  if (!impl_->IsBuilt()) return;
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_))
    if (a->link_.state && a->IsActiveAndEnabled()) impl_->UpdateAgent(*a, *a->link_.state, dt);
}

void NavMesh::OnShutdown(Scene&) {
  for (NavMeshAgent* a : agents_) {
    delete a->link_.state;
    a->link_.Reset();
  }
  agents_.clear();
}

void NavMesh::Register(NavMeshAgent& agent) {
  if (agent.link_.state) return;
  agent.link_.state = impl_->CreateAgent().release();
  agent.link_.owner = this;
  agents_.push_back(&agent);
}

void NavMesh::Unregister(NavMeshAgent& agent) {
  if (!agent.link_.state) return;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
  delete agent.link_.state;
  agent.link_.Reset();
}

}  // namespace nl
