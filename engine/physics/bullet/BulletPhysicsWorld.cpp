#include "engine/physics/bullet/BulletPhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace nl {

namespace {

// The ray is cast a little past its length so a surface exactly at the end is not lost to rounding;
// hits further than this tolerance beyond the length are dropped.
constexpr float kRayEndSlack = 0.01f;
constexpr float kRayEndTolerance = 0.002f;
constexpr float kMinExtent = 1e-3f;

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComponent(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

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
    if (n.dot(m_rayToWorld - m_rayFromWorld) >= 0) return m_closestHitFraction;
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
    if (cp.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == self_ ? w1 : w0;
    ColliderProxy* p = BulletPhysicsWorld::ProxyOfShape(other);
    if (p && std::find(out_.begin(), out_.end(), p) == out_.end()) out_.push_back(p);
    return 0;
  }
  const btCollisionObject* self_;
  int mask_;
  bool hitTriggers_;
  std::vector<ColliderProxy*>& out_;
};

// Finds what one collider of a mover overlaps for trigger purposes: triggers, or anything when the
// collider is itself a trigger. Colliders of the same object never pair, nor do layers the level's
// collision matrix keeps apart.
struct TriggerCallback : btCollisionWorld::ContactResultCallback {
  TriggerCallback(const btCollisionObject* self, const ColliderProxy& proxy, const BulletPhysicsWorld& world,
                  std::vector<ColliderProxy*>& out)
      : self_(self), proxy_(proxy), world_(world), out_(out) {}
  bool needsCollision(btBroadphaseProxy* bp) const override {
    if (bp->m_collisionFilterGroup == 0) return false;  // body placeholders
    auto* obj = static_cast<const btCollisionObject*>(bp->m_clientObject);
    if (obj == self_) return false;
    if (obj->getUserIndex() == kTagBody) {
      auto* entry = static_cast<const ObjectEntry*>(obj->getUserPointer());
      return proxy_.IsTrigger() && entry != proxy_.entry && world_.LayersCollide(proxy_.entry->layer, entry->layer);
    }
    auto* other = static_cast<const ColliderProxy*>(obj->getUserPointer());
    if (!other || other->entry == proxy_.entry) return false;
    if (!world_.LayersCollide(proxy_.entry->layer, other->entry->layer)) return false;
    return proxy_.IsTrigger() || other->IsTrigger();
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == self_ ? w1 : w0;
    ColliderProxy* p = BulletPhysicsWorld::ProxyOfShape(other);
    if (p && p->entry != proxy_.entry && std::find(out_.begin(), out_.end(), p) == out_.end()) out_.push_back(p);
    return 0;
  }
  const btCollisionObject* self_;
  const ColliderProxy& proxy_;
  const BulletPhysicsWorld& world_;
  std::vector<ColliderProxy*>& out_;
};

void Notify(SceneObject& receiver, Collider& other, bool enter) {
  std::vector<Component*> targets;
  targets.reserve(receiver.Components().size());
  for (auto& c : receiver.Components()) targets.push_back(c.get());
  for (Component* c : targets) {
    if (!c->IsActiveAndEnabled()) continue;
    if (enter) c->OnTriggerEnter(other);
    else c->OnTriggerExit(other);
  }
}

}  // namespace

WorldPose ComputeWorldPose(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  return {t.Position(), t.Rotation(), t.LossyScale()};
}

bool ObjectEntry::IsMover() const { return bodyProxy || moverCount > 0 || characterCount > 0; }

BulletPhysicsWorld::BulletPhysicsWorld(Scene& scene, PhysicsWorld& front) : scene_(scene), front_(front) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  world_->setGravity(ToBt(gravity_));
  // Static geometry is placed by hand (updateSingleAabb) when it moves; only awake bodies need a
  // refresh every step.
  world_->setForceUpdateAllAabbs(false);
  for (uint32_t& row : collisionMatrix_) row = 0xffffffffu;
  querySphereObject_.setCollisionShape(&querySphere_);
}

BulletPhysicsWorld::~BulletPhysicsWorld() { DetachAll(); }

void BulletPhysicsWorld::DetachAll() {
  for (ObjectEntry* e : order_) {
    RemoveFromWorld(*e);
    for (ColliderProxy* p : e->colliders) {
      p->collider->link_.Reset();
      delete p;
    }
    e->colliders.clear();
    if (e->bodyProxy) {
      e->bodyProxy->rigidbody->link_.Reset();
      delete e->bodyProxy;
      e->bodyProxy = nullptr;
    }
  }
  order_.clear();
  entries_.clear();
  pairs_.clear();
}

ObjectEntry& BulletPhysicsWorld::EntryFor(SceneObject& o) {
  auto it = entries_.find(&o);
  if (it != entries_.end()) return *it->second;
  auto e = std::make_unique<ObjectEntry>();
  e->object = &o;
  e->handle = o.Handle();
  ObjectEntry& ref = *e;
  entries_.emplace(&o, std::move(e));
  order_.push_back(&ref);
  return ref;
}

void BulletPhysicsWorld::ReleaseEntryIfEmpty(ObjectEntry& e) {
  if (!e.colliders.empty() || e.bodyProxy || e.moverCount > 0) return;
  RemoveFromWorld(e);
  order_.erase(std::remove(order_.begin(), order_.end(), &e), order_.end());
  entries_.erase(e.object);
}

void BulletPhysicsWorld::RemoveFromWorld(ObjectEntry& e) {
  if (e.body) {
    if (e.body->getBroadphaseHandle()) world_->removeRigidBody(e.body.get());
    e.body.reset();
  }
  e.compound.reset();
  e.placeholder.reset();
  e.children.clear();
  for (ColliderProxy* p : e.colliders) {
    if (p->inWorld) world_->removeCollisionObject(p->object.get());
    p->inWorld = false;
    p->childIndex = -1;
  }
}

void BulletPhysicsWorld::Register(Collider& c) {
  if (c.link_.state) return;
  ObjectEntry& e = EntryFor(c.Object());
  auto* p = new ColliderProxy;
  p->collider = &c;
  p->character = dynamic_cast<CharacterController*>(&c);
  if (p->character) ++e.characterCount;
  p->entry = &e;
  p->id = nextId_++;
  e.colliders.push_back(p);
  c.link_.state = p;
  c.link_.owner = &front_;
  e.dirty = true;
  anyDirty_ = true;
}

void BulletPhysicsWorld::Unregister(Collider& c, bool report) {
  ColliderProxy* p = c.link_.state;
  if (!p) return;
  std::vector<TriggerEvent> events;
  DropPairsOf(*p, report, events);
  ObjectEntry& e = *p->entry;
  // The body's compound may hold this collider's shape: take the whole entry out until it is rebuilt.
  RemoveFromWorld(e);
  e.colliders.erase(std::remove(e.colliders.begin(), e.colliders.end(), p), e.colliders.end());
  if (p->character) --e.characterCount;
  delete p;
  c.link_.Reset();
  e.dirty = true;
  anyDirty_ = true;
  ReleaseEntryIfEmpty(e);
  Deliver(events);
}

void BulletPhysicsWorld::Register(Rigidbody& rb) {
  if (rb.link_.state) return;
  ObjectEntry& e = EntryFor(rb.Object());
  if (e.bodyProxy) return;  // one body per object; a second Rigidbody is ignored
  e.bodyProxy = new BodyProxy{&rb, &e};
  rb.link_.state = e.bodyProxy;
  rb.link_.owner = &front_;
  RemoveFromWorld(e);
  e.dirty = true;
  anyDirty_ = true;
}

void BulletPhysicsWorld::Unregister(Rigidbody& rb) {
  BodyProxy* bp = rb.link_.state;
  if (!bp) return;
  ObjectEntry& e = *bp->entry;
  RemoveFromWorld(e);
  delete bp;
  e.bodyProxy = nullptr;
  rb.link_.Reset();
  e.dirty = true;
  anyDirty_ = true;
  ReleaseEntryIfEmpty(e);
}

void BulletPhysicsWorld::AddMover(SceneObject& o) { ++EntryFor(o).moverCount; }

void BulletPhysicsWorld::RemoveMover(SceneObject& o) {
  auto it = entries_.find(&o);
  if (it == entries_.end() || it->second->moverCount == 0) return;
  --it->second->moverCount;
  ReleaseEntryIfEmpty(*it->second);
}

void BulletPhysicsWorld::FilterFor(const ColliderProxy& p, int layer, int& group, int& mask) const {
  group = static_cast<int>(1u << layer);
  mask = p.IsTrigger() ? 0 : static_cast<int>(collisionMatrix_[layer]);
}

void BulletPhysicsWorld::BuildShape(ColliderProxy& p, const WorldPose& pose) {
  ColliderShape s = p.collider->Shape();
  Rigidbody* rb = p.entry->GetRigidbody();
  const Vec3 sc = p.character ? Vec3::One() : Abs(pose.scale);
  p.meshArray.reset();
  p.meshVertices.clear();
  p.meshIndices.clear();
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 half = Abs(Scale(s.size, sc)) * 0.5f;
      half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet keeps the margin inside the box; thin boxes need a thinner one.
      float minHalf = std::min(half.x, std::min(half.y, half.z));
      box->setMargin(std::min(0.04f, minHalf * 0.25f));
      p.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
      p.shape = std::make_unique<btSphereShape>(std::max(s.radius * MaxComponent(sc), kMinExtent));
      break;
    case ColliderShape::Kind::Capsule: {
      int a = std::clamp(s.axis, 0, 2);
      float axisScale = a == 0 ? sc.x : (a == 1 ? sc.y : sc.z);
      float sideScale = a == 0 ? std::max(sc.y, sc.z) : (a == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y));
      float r = std::max(s.radius * sideScale, kMinExtent);
      float cylinder = std::max(0.0f, s.height * axisScale - 2 * r);
      if (a == 0) p.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (a == 2) p.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else p.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      const auto& verts = *s.vertices;
      const auto& tris = *s.triangles;
      bool valid = !verts.empty() && !tris.empty() && tris.size() % 3 == 0;
      for (int i : tris) valid = valid && i >= 0 && static_cast<size_t>(i) < verts.size();
      if (!valid) {
        std::fprintf(stderr,
                     "MeshCollider on \"%s\": \"triangles\" must hold three indices per triangle into "
                     "\"vertices\" (%zu vertices, %zu indices); the collider is left empty\n",
                     p.collider->Object().Path().c_str(), verts.size(), tris.size());
        p.shape = std::make_unique<btEmptyShape>();
        break;
      }
      for (const Vec3& v : verts) p.meshVertices.push_back(Scale(v, pose.scale));
      if (s.convex || rb) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : p.meshVertices) hull->addPoint(ToBt(v), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        p.shape = std::move(hull);
      } else {
        p.meshIndices = tris;
        p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(p.meshIndices.size() / 3), p.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(p.meshVertices.size()), &p.meshVertices[0].x, static_cast<int>(sizeof(Vec3)));
        p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
      }
      break;
    }
  }
  p.shape->setUserPointer(&p);
  p.offset = btTransform::getIdentity();
  p.offset.setOrigin(ToBt(p.character ? s.center : Scale(s.center, pose.scale)));
  p.object = std::make_unique<btCollisionObject>();
  p.object->setCollisionShape(p.shape.get());
  p.object->setUserPointer(&p);
  p.object->setUserIndex(kTagCollider);
  p.builtTrigger = p.collider->isTrigger && !p.character;
  if (p.builtTrigger) p.object->setCollisionFlags(p.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Static, trigger and capsule objects are moved by hand; the solver never needs to wake them.
  p.object->setActivationState(ISLAND_SLEEPING);
  p.built = s;
  p.built.vertices = nullptr;
  p.built.triangles = nullptr;
  p.builtScale = pose.scale;
  p.childIndex = -1;
}

bool BulletPhysicsWorld::ShapeChanged(const ColliderProxy& p, const WorldPose& pose) const {
  if ((p.collider->isTrigger && !p.character) != p.builtTrigger) return true;
  if (!p.character && !(pose.scale == p.builtScale)) return true;
  ColliderShape s = p.collider->Shape();
  const ColliderShape& b = p.built;
  if (s.kind != b.kind || !(s.center == b.center)) return true;
  switch (s.kind) {
    case ColliderShape::Kind::Box: return !(s.size == b.size);
    case ColliderShape::Kind::Sphere: return s.radius != b.radius;
    case ColliderShape::Kind::Capsule: return s.radius != b.radius || s.height != b.height || s.axis != b.axis;
    case ColliderShape::Kind::Mesh: return s.convex != b.convex;
  }
  return false;
}

bool BulletPhysicsWorld::BodySettingsChanged(const ObjectEntry& e) const {
  const Rigidbody* rb = e.GetRigidbody();
  if (!rb) return false;
  return rb->isKinematic != e.builtKinematic || rb->mass != e.builtMass || rb->useGravity != e.builtGravity ||
         rb->drag != e.builtDrag || rb->angularDrag != e.builtAngularDrag;
}

void BulletPhysicsWorld::PlaceStandalone(ColliderProxy& p, const btTransform& frame) {
  if (!p.object) return;
  btTransform t;
  if (p.character) {
    // The capsule stays upright whatever the object's rotation; only its centre turns with it.
    t.setIdentity();
    t.setOrigin(frame.getOrigin() + frame.getBasis() * p.offset.getOrigin());
  } else {
    t = frame * p.offset;
  }
  p.object->setWorldTransform(t);
  if (p.inWorld) world_->updateSingleAabb(p.object.get());
}

void BulletPhysicsWorld::Rebuild(ObjectEntry& e) {
  SceneObject& o = *e.object;
  WorldPose pose = ComputeWorldPose(o);
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  bool hadDynamicBody = e.body && !e.builtKinematic;
  if (hadDynamicBody) {
    linear = e.body->getLinearVelocity();
    angular = e.body->getAngularVelocity();
  }
  RemoveFromWorld(e);
  for (ColliderProxy* p : e.colliders) BuildShape(*p, pose);
  const btTransform frame = FrameOf(pose);
  const int layer = o.Layer();

  if (Rigidbody* rb = e.GetRigidbody()) {
    e.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(e.colliders.size()));
    for (ColliderProxy* p : e.colliders) {
      if (p->character || p->builtTrigger) continue;
      p->childIndex = e.compound->getNumChildShapes();
      e.compound->addChildShape(p->offset, p->shape.get());
      e.children.push_back(p);
    }
    btCollisionShape* shape = e.compound.get();
    if (e.children.empty()) {
      e.placeholder = std::make_unique<btSphereShape>(0.01f);
      shape = e.placeholder.get();
    }
    const bool kinematic = rb->isKinematic;
    const float mass = kinematic ? 0.0f : std::max(rb->mass, 1e-3f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = frame;
    info.m_linearDamping = std::clamp(rb->drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(rb->angularDrag, 0.0f, 1.0f);
    e.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *e.body;
    body.setUserPointer(&e);
    body.setUserIndex(kTagBody);
    if (kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setActivationState(DISABLE_DEACTIVATION);
    }
    if (!rb->useGravity) {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    } else {
      body.setGravity(ToBt(gravity_));
    }
    int group = static_cast<int>(1u << layer), mask = static_cast<int>(collisionMatrix_[layer]);
    if (e.children.empty()) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      group = 0;
      mask = 0;
    }
    world_->addRigidBody(&body, group, mask);
    if (!kinematic) {
      if (hadDynamicBody) {
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
      }
      body.activate(true);
    }
    e.builtKinematic = kinematic;
    e.builtMass = rb->mass;
    e.builtGravity = rb->useGravity;
    e.builtDrag = rb->drag;
    e.builtAngularDrag = rb->angularDrag;
  }

  for (ColliderProxy* p : e.colliders) {
    if (!p->IsBodyChild()) {
      int group, mask;
      FilterFor(*p, layer, group, mask);
      world_->addCollisionObject(p->object.get(), group, mask);
      p->inWorld = true;
    }
    PlaceStandalone(*p, frame);
  }
  e.pose = pose;
  e.layer = layer;
  e.dirty = false;
}

void BulletPhysicsWorld::PushPose(ObjectEntry& e, const WorldPose& pose, bool teleportBody) {
  const btTransform frame = FrameOf(pose);
  if (e.body && teleportBody) {
    e.body->setWorldTransform(frame);
    e.body->setInterpolationWorldTransform(frame);
    if (!e.builtKinematic) {
      // A body placed by the game starts at rest where it was put.
      e.body->setLinearVelocity(btVector3(0, 0, 0));
      e.body->setAngularVelocity(btVector3(0, 0, 0));
      e.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
      e.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
      e.body->activate(true);
    }
    world_->updateSingleAabb(e.body.get());
  }
  for (ColliderProxy* p : e.colliders) PlaceStandalone(*p, frame);
  e.pose = pose;
}

void BulletPhysicsWorld::SyncDirty() {
  if (!anyDirty_) return;
  anyDirty_ = false;
  for (ObjectEntry* e : order_)
    if (e->dirty) Rebuild(*e);
}

void BulletPhysicsWorld::SyncEntries() {
  // The entries' objects and components are scattered over the heap: fetch a few entries ahead.
  constexpr size_t kAhead = 4;
  for (size_t i = 0; i < order_.size(); ++i) {
    if (i + kAhead < order_.size()) {
      const ObjectEntry* next = order_[i + kAhead];
      __builtin_prefetch(next->object);
      if (!next->colliders.empty()) __builtin_prefetch(next->colliders.front()->collider);
    }
    ObjectEntry* e = order_[i];
    // Most of the house never moves: an unchanged transform keeps the pose last pushed or read back.
    const uint32_t version = e->object->GetTransform().Version();
    WorldPose pose = version == e->poseVersion ? e->pose : ComputeWorldPose(*e->object);
    bool rebuild = e->dirty || e->layer != e->object->Layer() || BodySettingsChanged(*e);
    for (size_t k = 0; !rebuild && k < e->colliders.size(); ++k) rebuild = ShapeChanged(*e->colliders[k], pose);
    if (rebuild) Rebuild(*e);
    else if (!(pose == e->pose)) PushPose(*e, pose, true);
    e->poseVersion = e->pose == pose ? version : 0;
  }
  anyDirty_ = false;
}

void BulletPhysicsWorld::ReadBack() {
  for (ObjectEntry* e : order_) {
    if (!e->body || e->builtKinematic || !e->body->isActive()) continue;
    const btTransform& t = e->body->getWorldTransform();
    Transform& tr = e->object->GetTransform();
    tr.SetPosition(FromBt(t.getOrigin()));
    tr.SetRotation(FromBt(t.getRotation()));
    e->pose = ComputeWorldPose(*e->object);
    for (ColliderProxy* p : e->colliders) PlaceStandalone(*p, t);
  }
}

void BulletPhysicsWorld::Step(float dt) {
  SyncEntries();
  world_->stepSimulation(dt, 0);
  ReadBack();
  UpdateTriggers();
}

void BulletPhysicsWorld::UpdateTriggers() {
  scratchPairs_.clear();
  std::vector<ColliderProxy*> found;
  for (ObjectEntry* e : order_) {
    if (!e->IsMover()) continue;
    for (ColliderProxy* p : e->colliders) {
      if (!p->object) continue;
      found.clear();
      TriggerCallback cb(p->object.get(), *p, *this, found);
      world_->contactTest(p->object.get(), cb);
      for (ColliderProxy* q : found) {
        PairRecord r;
        bool pFirst = p->id < q->id;
        r.a = pFirst ? p->id : q->id;
        r.b = pFirst ? q->id : p->id;
        r.pa = pFirst ? p : q;
        r.pb = pFirst ? q : p;
        scratchPairs_.push_back(r);
      }
    }
  }
  auto less = [](const PairRecord& x, const PairRecord& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
  std::sort(scratchPairs_.begin(), scratchPairs_.end(), less);
  scratchPairs_.erase(std::unique(scratchPairs_.begin(), scratchPairs_.end(),
                                  [](const PairRecord& x, const PairRecord& y) { return x.a == y.a && x.b == y.b; }),
                      scratchPairs_.end());

  std::vector<TriggerEvent> leaves, enters;
  std::vector<PairRecord> merged;
  merged.reserve(scratchPairs_.size());
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < scratchPairs_.size()) {
    if (j == scratchPairs_.size() || (i < pairs_.size() && less(pairs_[i], scratchPairs_[j]))) {
      const PairRecord& old = pairs_[i++];
      if (old.reported) leaves.push_back({false, old.a, old.b, old.pa->collider, old.pb->collider});
    } else if (i == pairs_.size() || less(scratchPairs_[j], pairs_[i])) {
      const PairRecord& now = scratchPairs_[j++];
      merged.push_back(now);
      enters.push_back({true, now.a, now.b, now.pa->collider, now.pb->collider});
    } else {
      merged.push_back(pairs_[i++]);
      ++j;
    }
  }
  pairs_.swap(merged);
  if (leaves.empty() && enters.empty()) return;
  leaves.insert(leaves.end(), enters.begin(), enters.end());
  Deliver(leaves);
}

void BulletPhysicsWorld::DropPairsOf(ColliderProxy& p, bool report, std::vector<TriggerEvent>& events) {
  auto it = std::remove_if(pairs_.begin(), pairs_.end(), [&](const PairRecord& r) {
    if (r.pa != &p && r.pb != &p) return false;
    if (report && r.reported) events.push_back({false, r.a, r.b, r.pa->collider, r.pb->collider});
    return true;
  });
  pairs_.erase(it, pairs_.end());
}

void BulletPhysicsWorld::Deliver(const std::vector<TriggerEvent>& events) {
  pending_.insert(pending_.end(), events.begin(), events.end());
  // A report that switches a collider off queues its leave reports behind the one being delivered, so
  // both objects of a pair always hear enter before leave.
  if (delivering_) return;
  delivering_ = true;
  for (size_t i = 0; i < pending_.size(); ++i) {
    TriggerEvent ev = pending_[i];
    if (ev.enter) {
      // A report earlier in this pass may have disabled one side: then the pair is gone, unreported.
      auto it = std::lower_bound(pairs_.begin(), pairs_.end(), ev, [](const PairRecord& r, const TriggerEvent& k) {
        return r.a != k.a ? r.a < k.a : r.b < k.b;
      });
      if (it == pairs_.end() || it->a != ev.a || it->b != ev.b || it->reported) continue;
      it->reported = true;
    }
    Notify(ev.ca->Object(), *ev.cb, ev.enter);
    Notify(ev.cb->Object(), *ev.ca, ev.enter);
  }
  pending_.clear();
  delivering_ = false;
}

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

ColliderProxy* BulletPhysicsWorld::ProxyOfShape(const btCollisionObjectWrapper* w) {
  if (auto* p = static_cast<ColliderProxy*>(w->getCollisionShape()->getUserPointer())) return p;
  return ProxyOf(w->getCollisionObject(), w->m_index);
}

bool BulletPhysicsWorld::Raycast(const Vec3& origin, const Vec3& unitDir, float maxDistance, int mask,
                                 bool hitTriggers, PhysicsRayHit& out) {
  SyncDirty();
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

void BulletPhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
}

void BulletPhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int x, int y) {
    if (collide) collisionMatrix_[x] |= 1u << y;
    else collisionMatrix_[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  for (ObjectEntry* e : order_) e->dirty = true;
  anyDirty_ = true;
}

btRigidBody* BulletPhysicsWorld::BodyOf(const Rigidbody& rb) const {
  return rb.link_.state ? rb.link_.state->entry->body.get() : nullptr;
}

Vec3 BulletPhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
  const btRigidBody* b = BodyOf(rb);
  return b ? FromBt(b->getLinearVelocity()) : Vec3{};
}

void BulletPhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vec3& v) {
  SyncDirty();
  if (btRigidBody* b = BodyOf(rb); b && !b->isKinematicObject()) {
    b->setLinearVelocity(ToBt(v));
    b->activate(true);
  }
}

Vec3 BulletPhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
  const btRigidBody* b = BodyOf(rb);
  return b ? FromBt(b->getAngularVelocity()) : Vec3{};
}

void BulletPhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, const Vec3& w) {
  SyncDirty();
  if (btRigidBody* b = BodyOf(rb); b && !b->isKinematicObject()) {
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
  }
}

void BulletPhysicsWorld::AddBodyForce(Rigidbody& rb, const Vec3& force, const Vec3* worldPoint, int mode) {
  SyncDirty();
  btRigidBody* b = BodyOf(rb);
  if (!b || b->isKinematicObject() || b->getInvMass() == 0) return;
  b->activate(true);
  btVector3 f = ToBt(force);
  const float mass = 1.0f / b->getInvMass();
  const auto m = static_cast<ForceMode>(mode);
  if (m == ForceMode::Acceleration || m == ForceMode::VelocityChange) f *= mass;
  const bool impulse = m == ForceMode::Impulse || m == ForceMode::VelocityChange;
  if (worldPoint) {
    btVector3 rel = ToBt(*worldPoint) - b->getCenterOfMassPosition();
    if (impulse) b->applyImpulse(f, rel);
    else b->applyForce(f, rel);
  } else {
    if (impulse) b->applyCentralImpulse(f);
    else b->applyCentralForce(f);
  }
}

bool BulletPhysicsWorld::BodySleeping(const Rigidbody& rb) const {
  const btRigidBody* b = BodyOf(rb);
  return b && !b->isKinematicObject() && !b->isActive();
}

void BulletPhysicsWorld::WakeBody(Rigidbody& rb) {
  SyncDirty();
  if (btRigidBody* b = BodyOf(rb)) b->activate(true);
}

}  // namespace nl
