#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace nl {

void NavMeshAgent::OnEnable() {
  if (PhysicsWorld* w = GetScene().Get<PhysicsWorld>()) w->AddTriggerMover(Object());
  NavMesh* mesh = GetScene().Get<NavMesh>();
  if (!mesh) return;
  mesh->Register(*this);
  // During a level load the mesh is not built yet; it places its agents once it is.
  if (mesh->IsBuilt()) Warp(GetTransform().Position() - Vec3{0, baseOffset, 0});
}

void NavMeshAgent::OnDisable() {
  if (PhysicsWorld* w = GetScene().Get<PhysicsWorld>()) w->RemoveTriggerMover(Object());
  if (link_.owner) link_.owner->Unregister(*this);
}

NavMeshAgent::~NavMeshAgent() {
  if (link_.owner) link_.owner->Unregister(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!link_.state || !IsActiveAndEnabled()) return false;
  return link_.owner->Backend().SetDestination(*link_.state, target);
}

void NavMeshAgent::ResetPath() {
  if (link_.state) link_.owner->Backend().ResetPath(*link_.state);
}

bool NavMeshAgent::Warp(const Vec3& position) {
  if (!link_.state) return false;
  NavAgentState& a = *link_.state;
  if (!link_.owner->Backend().Place(a, position)) return false;
  Transform& t = GetTransform();
  t.SetPosition(a.position + Vec3{0, baseOffset, 0});
  a.lastWritten = t.Position();
  return true;
}

bool NavMeshAgent::HasPath() const { return link_.state && link_.state->hasPath; }
float NavMeshAgent::RemainingDistance() const { return link_.state ? link_.state->remaining : 0.0f; }
Vec3 NavMeshAgent::Velocity() const { return link_.state ? link_.state->velocity : Vec3{}; }
Vec3 NavMeshAgent::Destination() const { return link_.state ? link_.state->destination : Vec3{}; }
bool NavMeshAgent::IsOnNavMesh() const { return link_.state && link_.state->onMesh; }

}  // namespace nl
