// The character capsule's move: collide-and-slide on Bullet sweep tests, in four passes.
//   1. depenetrate: push the capsule out of anything that moved into it (a few contact passes);
//   2. up: rise by the step offset (only when walking) plus any upward part of the move;
//   3. side: the horizontal part, up to four sweeps that slide along what they hit; surfaces steeper
//      than the slope limit are flattened into walls so they cannot be climbed. When the lifted move
//      stops short, the same move without the lift is tried and the one that gets further is kept;
//   4. down: come down by what pass 2 rose plus any downward part; a walkable surface lands the
//      capsule, a steep one slides it.
// Every sweep stops `skinWidth` short of the surface, so the next move starts free. Flags: below for a
// walkable surface under the capsule, above for a ceiling (normal pointing down), sides otherwise.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BulletPhysicsWorld.h"

namespace nl {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationPasses = 4;
constexpr float kMinMove = 1e-5f;
constexpr float kGrazing = 0.02f;  // cosine: hits within about a degree of parallel are ignored

// Solid things the capsule can touch: not itself, not triggers, on layers its own layer collides with.
bool Blocks(const btBroadphaseProxy* proxy, const btCollisionObject* self, uint32_t mask) {
  auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (obj == self) return false;
  if (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
  return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, uint32_t mask)
      : ClosestConvexResultCallback(from, to), self_(self), mask_(mask), dir_((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(proxy, self_, mask_); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Triangle meshes can report a face from behind; a surface we are leaving, or one we only graze
    // while moving along it, does not stop us.
    if (n.dot(dir_) > -kGrazing * n.length()) return m_closestHitFraction;
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, true);
  }
  const btCollisionObject* self_;
  uint32_t mask_;
  btVector3 dir_;
  int child = -1;
};

struct RayProbe : btCollisionWorld::ClosestRayResultCallback {
  RayProbe(const btVector3& from, const btVector3& to, const btCollisionObject* self, uint32_t mask)
      : ClosestRayResultCallback(from, to), self_(self), mask_(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(proxy, self_, mask_); }
  const btCollisionObject* self_;
  uint32_t mask_;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const btCollisionObject* self, uint32_t mask) : self_(self), mask_(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(proxy, self_, mask_); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    float d = cp.getDistance();
    if (d >= 0) return 0;
    bool selfIsA = w0->getCollisionObject() == self_;
    const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
    btVector3 out = selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    for (auto& [o, depth, n] : deepest)
      if (o == other) {
        if (d < depth) { depth = d; n = out; }
        return 0;
      }
    deepest.push_back({other, d, out});
    return 0;
  }
  struct Entry {
    const btCollisionObject* object;
    float depth;
    btVector3 normal;
  };
  const btCollisionObject* self_;
  uint32_t mask_;
  std::vector<Entry> deepest;
};

struct Hit {
  ColliderProxy* proxy = nullptr;
  Vec3 point, normal, direction;
  float remaining = 0;
};

class Mover {
 public:
  Mover(btCollisionWorld& world, ColliderProxy& proxy, CharacterController& cc, uint32_t mask)
      : world_(world), self_(proxy.object.get()), shape_(static_cast<btConvexShape*>(proxy.shape.get())),
        mask_(mask), skin_(std::clamp(cc.skinWidth, 0.001f, 0.1f)),
        cosSlope_(std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDegToRad)) {}

  std::vector<Hit> hits;
  uint32_t flags = kCollisionNone;

  // What the move has reported so far, to undo a trial that is not kept.
  struct State {
    std::vector<Hit> hits;  // those after the mark only
    size_t mark = 0;
    uint32_t flags = kCollisionNone;
  };
  State Mark() const { return {{}, hits.size(), flags}; }
  // Takes back what was reported since the mark and returns it.
  State Undo(const State& mark) {
    State since{{hits.begin() + static_cast<std::ptrdiff_t>(mark.mark), hits.end()}, mark.mark, flags};
    hits.resize(mark.mark);
    flags = mark.flags;
    return since;
  }
  void Redo(State s) {
    hits.resize(s.mark);
    hits.insert(hits.end(), s.hits.begin(), s.hits.end());
    flags = s.flags;
  }

  Vec3 Depenetrate(Vec3 pos) {
    for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
      Place(pos);
      PenetrationCallback cb(self_, mask_);
      world_.contactTest(const_cast<btCollisionObject*>(self_), cb);
      if (cb.deepest.empty()) break;
      btVector3 push(0, 0, 0);
      for (auto& e : cb.deepest) push += e.normal * (-e.depth + skin_ * 0.5f);
      pos += FromBt(push);
    }
    return pos;
  }

  // A straight sweep with no sliding; returns how far it got.
  float Rise(Vec3& pos, float distance, bool reportCeiling) {
    if (distance <= kMinMove) return 0;
    Vec3 d{0, distance, 0};
    SweepCallback cb = Sweep(pos, pos + d);
    if (!cb.hasHit()) {
      pos += d;
      return distance;
    }
    float moved = std::max(0.0f, cb.m_closestHitFraction * distance - skin_);
    pos.y += moved;
    if (reportCeiling) Record(cb, Vec3::Up(), distance - moved);
    return moved;
  }

  Vec3 Side(Vec3 pos, Vec3 remaining) {
    const Vec3 original = remaining;
    for (int i = 0; i < kSlideIterations; ++i) {
      float len = remaining.Length();
      if (len < kMinMove) break;
      Vec3 dir = remaining / len;
      SweepCallback cb = Sweep(pos, pos + remaining);
      if (!cb.hasHit()) {
        pos += remaining;
        break;
      }
      float moved = std::max(0.0f, cb.m_closestHitFraction * len - skin_);
      pos += dir * moved;
      Vec3 n = Record(cb, dir, len - moved);
      if (n.y < cosSlope_) {
        // Too steep to walk up (or a ceiling): slide along it as a vertical wall.
        n.y = 0;
        n = n.Normalized();
        if (n.SqrLength() == 0) break;
      }
      Vec3 rest = dir * (len - moved);
      rest -= n * Dot(rest, n);
      if (Dot(rest, original) <= 0) break;  // never slide back against the intended move
      remaining = rest;
    }
    return pos;
  }

  Vec3 Down(Vec3 pos, float distance) {
    Vec3 remaining{0, -distance, 0};
    for (int i = 0; i < kSlideIterations; ++i) {
      float len = remaining.Length();
      if (len < kMinMove) break;
      Vec3 dir = remaining / len;
      SweepCallback cb = Sweep(pos, pos + remaining);
      if (!cb.hasHit()) {
        pos += remaining;
        break;
      }
      float moved = std::max(0.0f, cb.m_closestHitFraction * len - skin_);
      pos += dir * moved;
      Vec3 n = Record(cb, dir, len - moved);
      if (hits.back().normal.y >= cosSlope_ || WalkableBeneath(cb)) {
        flags |= kCollisionBelow;
        break;
      }
      Vec3 rest = dir * (len - moved);
      rest -= n * Dot(rest, n);
      if (rest.y >= 0) break;
      remaining = rest;
    }
    return pos;
  }

 private:
  void Place(const Vec3& pos) {
    btTransform t = btTransform::getIdentity();
    t.setOrigin(ToBt(pos));
    const_cast<btCollisionObject*>(self_)->setWorldTransform(t);
  }

  SweepCallback Sweep(const Vec3& from, const Vec3& to) {
    btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
    a.setOrigin(ToBt(from));
    b.setOrigin(ToBt(to));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), self_, mask_);
    world_.convexSweepTest(shape_, a, b, cb, 0);
    return cb;
  }

  // Keeps the contact and sets the flag its normal calls for; returns the unit normal.
  Vec3 Record(const SweepCallback& cb, const Vec3& dir, float remaining) {
    Vec3 n = FromBt(cb.m_hitNormalWorld).Normalized();
    Hit h;
    h.proxy = BulletPhysicsWorld::ProxyOf(cb.m_hitCollisionObject,
                                          cb.m_hitCollisionObject->getUserIndex() == kTagBody ? cb.child : -1);
    h.point = FromBt(cb.m_hitPointWorld);
    h.normal = n;
    h.direction = dir;
    h.remaining = remaining;
    hits.push_back(h);
    if (n.y < -0.5f) flags |= kCollisionAbove;
    else if (n.y >= cosSlope_) flags |= kCollisionBelow;
    else if (dir.y >= 0 || !WalkableBeneath(cb)) flags |= kCollisionSides;
    return n;
  }

  // A capsule resting on an edge (a stair nosing) gets a slanted contact normal; the surface it
  // actually stands on is found with a short ray just past the contact, away from the capsule.
  bool WalkableBeneath(const SweepCallback& cb) {
    btVector3 n = cb.m_hitNormalWorld.normalized();
    if (n.y() <= 0.05f) return false;  // a wall or a ceiling, not something to stand on
    btVector3 side(n.x(), 0, n.z());
    if (side.length2() < 1e-8f) return n.y() >= cosSlope_;
    side.normalize();
    btVector3 from = cb.m_hitPointWorld - side * 0.02f + btVector3(0, 0.05f, 0);
    btVector3 to = from - btVector3(0, 0.15f, 0);
    RayProbe probe(from, to, self_, mask_);
    world_.rayTest(from, to, probe);
    return probe.hasHit() && probe.m_hitNormalWorld.normalized().y() >= cosSlope_;
  }

  btCollisionWorld& world_;
  const btCollisionObject* self_;
  btConvexShape* shape_;
  uint32_t mask_;
  float skin_;
  float cosSlope_;
};

}  // namespace

uint32_t BulletPhysicsWorld::MoveCharacter(CharacterController& cc, const Vec3& displacement, Vec3& velocity) {
  SyncDirty();
  ColliderProxy* p = cc.link_.state;
  if (!p) return kCollisionNone;
  ObjectEntry& e = *p->entry;
  SceneObject& o = cc.Object();
  WorldPose pose = ComputeWorldPose(o);
  if (e.dirty || e.layer != o.Layer() || ShapeChanged(*p, pose)) Rebuild(e);
  else if (!(pose == e.pose)) PushPose(e, pose, true);
  if (!p->object || !p->shape || !p->shape->isConvex()) return kCollisionNone;

  const Vec3 centreOffset = pose.rotation * cc.center;
  const Vec3 start = pose.position + centreOffset;
  Mover m(*world_, *p, cc, collisionMatrix_[o.Layer()]);

  Vec3 pos = m.Depenetrate(start);
  const Vec3 horizontal{displacement.x, 0, displacement.z};
  const bool walking = horizontal.SqrLength() > kMinMove * kMinMove;
  const float up = std::max(displacement.y, 0.0f);
  const float step = walking ? std::max(cc.stepOffset, 0.0f) : 0.0f;

  // Up: the upward part of the move reports a ceiling; the step lift alone does not.
  m.Rise(pos, up, true);
  const Vec3 base = pos;
  const Mover::State beforeLift = m.Mark();
  float lifted = m.Rise(pos, step, false);
  if (walking) {
    pos = m.Side(pos, horizontal);
    // The lift can put the head into something the plain move passes under (a slab edge over a stair
    // going down, a low beam). When the lifted move stops short, or the lift itself was cut by
    // something above, try the plain move too and keep whichever gets further along the way.
    const float length = horizontal.Length();
    const Vec3 way = horizontal / length;
    const float liftedGot = Dot(pos - base, way);
    const bool liftCut = lifted < step - kMinMove;
    if (liftCut || liftedGot < length - kMinMove) {
      const Vec3 liftedPos = pos;
      Mover::State liftedReports = m.Undo(beforeLift);
      const Vec3 plain = m.Side(base, horizontal);
      const float plainGot = Dot(plain - base, way);
      // On a tie the lift wins (it may have cleared a step), unless something above cut it.
      if (plainGot > liftedGot + kMinMove || (liftCut && plainGot >= liftedGot - kMinMove)) {
        pos = plain;
        lifted = 0;
      } else {
        m.Redo(std::move(liftedReports));
        pos = liftedPos;
      }
    }
  }
  float down = lifted + std::max(-displacement.y, 0.0f);
  if (down > kMinMove) pos = m.Down(pos, down);

  // Back to the object; the capsule object follows it.
  o.GetTransform().SetPosition(pos - centreOffset);
  e.pose = ComputeWorldPose(o);
  PlaceStandalone(*p, FrameOf(e.pose));

  float dt = scene_.GetClock().DeltaTime();
  velocity = dt > 0 ? (e.pose.position - pose.position) / dt : Vec3{};

  if (!m.hits.empty()) {
    std::vector<Component*> targets;
    for (auto& c : o.Components()) targets.push_back(c.get());
    for (const Hit& h : m.hits) {
      if (!h.proxy) continue;
      ControllerColliderHit hit;
      hit.controller = &cc;
      hit.collider = h.proxy->collider;
      hit.rigidbody = h.proxy->collider->AttachedRigidbody();
      hit.object = &h.proxy->collider->Object();
      hit.point = h.point;
      hit.normal = h.normal;
      hit.moveDirection = h.direction;
      hit.moveLength = h.remaining;
      for (Component* c : targets)
        if (c->IsActiveAndEnabled()) c->OnControllerColliderHit(hit);
    }
  }
  return m.flags;
}

}  // namespace nl
