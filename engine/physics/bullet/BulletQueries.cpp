/*
 * Answers ray and sphere queries against the Bullet world and maps what was hit back to colliders.
 * Both queries first bring dirty entries up to date, then run Bullet's own test with a callback
 * that filters by layer and trigger flag, and find the collider through user pointers on objects
 * and shapes. The query sphere and its result list are shared members, so one overlap query must
 * finish before another starts.
 */
#include "engine/physics/bullet/BulletPhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/physics/Collider.h"

namespace nl {

namespace {

// The ray is cast a little past its length so a surface exactly at the end is not lost to rounding;
// hits further than this tolerance beyond the length are dropped.
constexpr float kRayEndSlack = 0.01f;
constexpr float kRayEndTolerance = 0.002f;

// Layer filter shared by every query: only the query's mask decides, never the object's own mask.
bool PassesQueryFilter(const btBroadphaseProxy* proxy, int mask, bool hitTriggers) {
  if ((proxy->m_collisionFilterGroup & mask) == 0) return false;
  auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!hitTriggers && (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
  return true;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, int mask, bool hitTriggers)
      : ClosestRayResultCallback(from, to), mask_(mask), hitTriggers_(hitTriggers) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return PassesQueryFilter(proxy, mask_, hitTriggers_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A ray that starts on a surface and leaves it (an eye point on the top of its own body) is not
    // stopped by it.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Returning the current closest fraction leaves the ray unshortened, so it goes on to what
    // lies beyond. A ray going up from a top face with normal (0, 1, 0) gives a positive product
    // and passes; one coming down gives a negative product and hits.
    if (n.dot(m_rayToWorld - m_rayFromWorld) >= 0) return m_closestHitFraction;
    // Bullet puts the index of a compound's convex child in this field, but a triangle number for
    // a mesh on its own, so Raycast uses it only for bodies.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int mask_;
  bool hitTriggers_;
  int child = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* self, int mask, bool hitTriggers, std::vector<ColliderProxy*>& out)
      : self_(self), mask_(mask), hitTriggers_(hitTriggers), out_(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return PassesQueryFilter(proxy, mask_, hitTriggers_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet can report points slightly before contact; only touching or overlapping shapes count.
    if (cp.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == self_ ? w1 : w0;
    ColliderProxy* p = BulletPhysicsWorld::ProxyOfShape(other);
    // One collider can give several contact points but is listed once.
    if (p && std::find(out_.begin(), out_.end(), p) == out_.end()) out_.push_back(p);
    return 0;
  }
  const btCollisionObject* self_;
  int mask_;
  bool hitTriggers_;
  std::vector<ColliderProxy*>& out_;
};

}  // namespace

// The tag must be read before the cast, as the pointer's type depends on it. With three children,
// index 2 gives the third, while -1 or 7 falls back to the first; a body with only a placeholder
// gives null.
ColliderProxy* BulletPhysicsWorld::ProxyOf(const btCollisionObject* o, int childIndex) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kTagCollider) return static_cast<ColliderProxy*>(o->getUserPointer());
  if (o->getUserIndex() == kTagBody) {
    auto* e = static_cast<ObjectEntry*>(o->getUserPointer());
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < e->children.size()) return e->children[childIndex];
    return e->children.empty() ? nullptr : e->children.front();
  }
  return nullptr;
}

// A shape that carries its own pointer names its collider directly, without going through the
// body's child index.
ColliderProxy* BulletPhysicsWorld::ProxyOfShape(const btCollisionObjectWrapper* w) {
  if (auto* p = static_cast<ColliderProxy*>(w->getCollisionShape()->getUserPointer())) return p;
  return ProxyOf(w->getCollisionObject(), w->m_index);
}

bool BulletPhysicsWorld::Raycast(const Vec3& origin, const Vec3& unitDir, float maxDistance, int mask,
                                 bool hitTriggers, PhysicsRayHit& out) {
  SyncDirty();
  // For maxDistance 10 the ray is 10.01 long: a hit at 10.001 is accepted and reported as 10, one
  // at 10.005 is a miss. unitDir must have length 1, or fraction times length is not a distance.
  // On a miss, out is left untouched.
  const float castLength = maxDistance + kRayEndSlack;
  const btVector3 from = ToBt(origin), to = ToBt(origin + unitDir * castLength);
  RayCallback cb(from, to, mask, hitTriggers);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const float distance = cb.m_closestHitFraction * castLength;
  if (distance > maxDistance + kRayEndTolerance) return false;
  ColliderProxy* p = ProxyOf(cb.m_collisionObject, cb.m_collisionObject->getUserIndex() == kTagBody ? cb.child : -1);
  if (!p) return false;
  out.collider = p->collider;
  out.point = FromBt(cb.m_hitPointWorld);
  out.normal = FromBt(cb.m_hitNormalWorld.normalized());
  out.distance = std::min(distance, maxDistance);
  return true;
}

void BulletPhysicsWorld::OverlapSphere(const Vec3& centre, float radius, int mask, bool hitTriggers,
                                       std::vector<Collider*>& out) {
  // Cleared before the radius test, so a zero or negative radius gives an empty list, not old
  // results.
  out.clear();
  if (radius <= 0) return;
  SyncDirty();
  querySphere_.setUnscaledRadius(radius);
  btTransform t = btTransform::getIdentity();
  t.setOrigin(ToBt(centre));
  querySphereObject_.setWorldTransform(t);
  overlapScratch_.clear();
  OverlapCallback cb(&querySphereObject_, mask, hitTriggers, overlapScratch_);
  world_->contactTest(&querySphereObject_, cb);
  for (ColliderProxy* p : overlapScratch_) out.push_back(p->collider);
}

}  // namespace nl
