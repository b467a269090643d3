/*
 * Forwards the scene's physics calls to the backend, which does the simulating, and adds the
 * argument checks and conventions game code relies on. Components register themselves when
 * enabled; those enabled before the world existed are gathered when the level loads. After that
 * each physics step goes straight to the backend and is counted. The trigger query setting is kept
 * here and handed over with every query.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/PhysicsBackend.h"

namespace nl {

PhysicsWorld::PhysicsWorld(Scene& scene, const BackendFactory& makeBackend)
    : scene_(scene), impl_(makeBackend(scene, *this)) {}

PhysicsWorld::~PhysicsWorld() = default;

std::optional<RayHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask) const {
  float len = direction.Length();
  // Written as negated comparisons so that NaN fails too. A zero direction has no unit vector, and
  // a negative distance finds nothing.
  if (!(len > 1e-12f) || !(maxDistance >= 0)) return std::nullopt;
  // Infinity is a valid argument and becomes 1e6 here, which keeps the ray's end point finite.
  maxDistance = std::min(maxDistance, 1e6f);  // an endless ray
  PhysicsRayHit raw;
  if (!impl_->Raycast(origin, direction / len, maxDistance, layerMask, queriesHitTriggers_, raw)) return std::nullopt;
  RayHit hit;
  hit.collider = raw.collider;
  // Relies on the backend filling in a collider whenever it reports a hit.
  hit.object = &hit.collider->Object();
  hit.point = raw.point;
  hit.normal = raw.normal;
  hit.distance = raw.distance;
  return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, int layerMask) const {
  std::vector<Collider*> out;
  OverlapSphere(centre, radius, layerMask, out);
  return out;
}

void PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, int layerMask, std::vector<Collider*>& out) const {
  impl_->OverlapSphere(centre, radius, layerMask, queriesHitTriggers_, out);
}

Vec3 PhysicsWorld::Gravity() const { return impl_->Gravity(); }
void PhysicsWorld::SetGravity(const Vec3& g) { impl_->SetGravity(g); }
// The backend stores whether layers meet, the opposite of ignoring, hence the negation.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) { impl_->SetLayerCollision(a, b, !ignore); }
void PhysicsWorld::SetLayerCollisionMask(int layer, uint32_t meets) {
  if (layer < 0 || layer > 31) return;
  // Writes all 32 pairs, the clear bits too, so a row replaces what was set before. As pairs count
  // both ways, a later row for layer 5 can overwrite what an earlier row for layer 2 said about 2
  // and 5.
  for (int other = 0; other < 32; ++other) impl_->SetLayerCollision(layer, other, (meets >> other) & 1u);
}
// Numbers outside 0..31 answer false, as if not ignored, and never reach the backend.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return a >= 0 && a < 32 && b >= 0 && b < 32 && !impl_->LayersCollide(a, b);
}

void PhysicsWorld::AddTriggerMover(SceneObject& object) { impl_->AddMover(object); }
void PhysicsWorld::RemoveTriggerMover(SceneObject& object) { impl_->RemoveMover(object); }

void PhysicsWorld::OnLevelLoaded(Scene& scene) {
  // Components enabled before this world existed join now.
  scene.ForEachDepthFirst([&](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    for (Rigidbody* rb : o.GetComponents<Rigidbody>())
      if (rb->IsActiveAndEnabled() && !rb->link_.state) Register(*rb);
    for (Collider* c : o.GetComponents<Collider>())
      if (c->IsActiveAndEnabled() && !c->link_.state) Register(*c);
  });
  // Once after the whole walk, so an object's body and colliders are all registered before
  // anything is synced.
  impl_->SyncDirty();
}

void PhysicsWorld::OnPhysicsStep(Scene&, float dt) {
  impl_->Step(dt);
  ++steps_;
}

void PhysicsWorld::OnShutdown(Scene&) { impl_->DetachAll(); }

void PhysicsWorld::Register(Collider& c) { impl_->Register(c); }
void PhysicsWorld::Unregister(Collider& c, bool report) { impl_->Unregister(c, report); }
void PhysicsWorld::Register(Rigidbody& rb) { impl_->Register(rb); }
void PhysicsWorld::Unregister(Rigidbody& rb) { impl_->Unregister(rb); }

uint32_t PhysicsWorld::MoveCharacter(CharacterController& cc, const Vec3& displacement, Vec3& velocity) {
  return impl_->MoveCharacter(cc, displacement, velocity);
}

}  // namespace nl
