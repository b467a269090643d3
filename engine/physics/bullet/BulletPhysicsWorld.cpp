/*
 * Keeps Bullet's world in step with the scene's colliders and rigidbodies. Registering a component
 * finds or creates its object's entry and marks it dirty; the Bullet objects are built later, by
 * SyncDirty before a query or by SyncEntries at the start of a step. The step then simulates,
 * copies the poses of awake bodies back to their transforms and updates triggers from the result.
 * The entry map owns the entries, while the order, mover and queue lists hold plain pointers, so
 * an entry has to leave those lists before it is destroyed.
 */
#include "engine/physics/bullet/BulletPhysicsWorld.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace nl {

WorldPose ComputeWorldPose(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  return {t.Position(), t.Rotation(), t.LossyScale()};
}

bool ObjectEntry::IsMover() const { return bodyProxy || moverCount > 0 || characterCount > 0; }

// The world keeps plain pointers to the parts made before it; it is declared after them in the
// class, so it is destroyed first.
BulletPhysicsWorld::BulletPhysicsWorld(Scene& scene, PhysicsWorld& front) : scene_(scene), front_(front) {
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  world_->setGravity(ToBt(gravity_));
  // Static geometry is placed by hand (updateSingleAabb) when it moves; only awake bodies need a
  // refresh every step.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(&pairFilter_);
  for (uint32_t& row : collisionMatrix_) row = 0xffffffffu;
  querySphereObject_.setCollisionShape(&querySphere_);
}

BulletPhysicsWorld::~BulletPhysicsWorld() { DetachAll(); }

bool BulletPhysicsWorld::MovingPairsOnly::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  // Bullet's own test first: the layer groups and masks.
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  // One dynamic body is enough: a crate against a wall is kept, two walls are not.
  return !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject();
}

// Each proxy leaves the world before it is deleted, and each component's link is reset so that a
// later Unregister finds no state and returns. A late RemoveMover finds the map empty and returns
// too.
void BulletPhysicsWorld::DetachAll() {
  for (ObjectEntry* e : order_) {
    // The objects may be gone already when the scene shuts down: only a live one is told.
    if (SceneObject* o = scene_.Resolve(e->handle); o && o->Watcher() == this) o->SetWatcher(nullptr);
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
  movers_.clear();
  queued_.clear();
  entries_.clear();
  pairs_.clear();
}

// The entry sits behind a unique_ptr, so its address stays the same when the map rehashes; proxies
// and the lists rely on that.
ObjectEntry& BulletPhysicsWorld::EntryFor(SceneObject& o) {
  auto it = entries_.find(&o);
  if (it != entries_.end()) return *it->second;
  auto e = std::make_unique<ObjectEntry>();
  e->object = &o;
  e->handle = o.Handle();
  ObjectEntry& ref = *e;
  entries_.emplace(&o, std::move(e));
  order_.push_back(&ref);
  o.SetWatcher(this);
  moversStale_ = true;
  Queue(ref);
  return ref;
}

void BulletPhysicsWorld::Queue(ObjectEntry& e) {
  if (e.queued) return;
  e.queued = true;
  queued_.push_back(&e);
}

void BulletPhysicsWorld::MarkDirty(ObjectEntry& e) {
  e.dirty = true;
  anyDirty_ = true;
  moversStale_ = true;  // a body or a capsule may have come or gone
  Queue(e);
}

void BulletPhysicsWorld::ObjectChanged(SceneObject& o) {
  auto it = entries_.find(&o);
  if (it != entries_.end()) Queue(*it->second);
}

// May destroy the entry, so callers must not touch e afterwards. Character capsules need no test
// of their own because they are also in colliders.
void BulletPhysicsWorld::ReleaseEntryIfEmpty(ObjectEntry& e) {
  if (!e.colliders.empty() || e.bodyProxy || e.moverCount > 0) return;
  RemoveFromWorld(e);
  order_.erase(std::remove(order_.begin(), order_.end(), &e), order_.end());
  if (e.queued) queued_.erase(std::remove(queued_.begin(), queued_.end(), &e), queued_.end());
  movers_.erase(std::remove(movers_.begin(), movers_.end(), &e), movers_.end());
  if (e.object->Watcher() == this) e.object->SetWatcher(nullptr);
  entries_.erase(e.object);
}

// The body leaves the world before it is destroyed, and goes before the compound or placeholder it
// points at. The colliders' own shapes and objects stay in their proxies; only their place in the
// world and the compound is cleared, until a rebuild.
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
  MarkDirty(e);
}

// Events are gathered while the proxy still exists and delivered last, when the collider is fully
// removed and the lists are consistent again.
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
  MarkDirty(e);
  ReleaseEntryIfEmpty(e);
  Deliver(events);
}

// An ignored second Rigidbody keeps an empty link, so its own Unregister returns early and leaves
// the first one's body alone. Existing colliders leave the world here because a rebuild has to
// turn the solid ones into compound children.
void BulletPhysicsWorld::Register(Rigidbody& rb) {
  if (rb.link_.state) return;
  ObjectEntry& e = EntryFor(rb.Object());
  if (e.bodyProxy) return;  // one body per object; a second Rigidbody is ignored
  e.bodyProxy = new BodyProxy{&rb, &e};
  rb.link_.state = e.bodyProxy;
  rb.link_.owner = &front_;
  RemoveFromWorld(e);
  MarkDirty(e);
}

void BulletPhysicsWorld::Unregister(Rigidbody& rb) {
  BodyProxy* bp = rb.link_.state;
  if (!bp) return;
  ObjectEntry& e = *bp->entry;
  RemoveFromWorld(e);
  delete bp;
  e.bodyProxy = nullptr;
  rb.link_.Reset();
  MarkDirty(e);
  ReleaseEntryIfEmpty(e);
}

void BulletPhysicsWorld::AddMover(SceneObject& o) {
  ++EntryFor(o).moverCount;
  moversStale_ = true;
}

void BulletPhysicsWorld::RemoveMover(SceneObject& o) {
  auto it = entries_.find(&o);
  if (it == entries_.end() || it->second->moverCount == 0) return;
  --it->second->moverCount;
  moversStale_ = true;
  ReleaseEntryIfEmpty(*it->second);
}

// Layer 3 gives group 8 and row 3 of the matrix as mask. A trigger's zero mask fails Bullet's
// two-way test, so it forms no pair, yet its group still lets queries find it. The layer must be 0
// to 31.
void BulletPhysicsWorld::FilterFor(const ColliderProxy& p, int layer, int& group, int& mask) const {
  group = static_cast<int>(1u << layer);
  mask = p.IsTrigger() ? 0 : static_cast<int>(collisionMatrix_[layer]);
}

void BulletPhysicsWorld::PlaceStandalone(ColliderProxy& p, const btTransform& frame) {
  if (!p.object) return;
  btTransform t;
  if (p.character) {
    // The capsule stays upright whatever the object's rotation; only its centre turns with it.
    t.setIdentity();
    // With an offset of (0, 1, 0) and the object rolled 90 degrees about z, the centre lands at
    // (-1, 0, 0) from the object while the capsule itself is not turned.
    t.setOrigin(frame.getOrigin() + frame.getBasis() * p.offset.getOrigin());
  } else {
    t = frame * p.offset;
  }
  p.object->setWorldTransform(t);
  if (p.inWorld) world_->updateSingleAabb(p.object.get());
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
      // ReadBack skips inactive bodies, so a sleeping one has to be woken to move on from its new
      // place.
      e.body->activate(true);
    }
    world_->updateSingleAabb(e.body.get());
  }
  for (ColliderProxy* p : e.colliders) PlaceStandalone(*p, frame);
  e.pose = pose;
}

// Dirty entries stay queued after this, so the next step still compares their pose and settings.
void BulletPhysicsWorld::SyncDirty() {
  if (!anyDirty_) return;
  anyDirty_ = false;
  for (size_t i = 0; i < queued_.size(); ++i)
    if (queued_[i]->dirty) Rebuild(*queued_[i]);
}

void BulletPhysicsWorld::Check(ObjectEntry& e) {
  // An unchanged transform keeps the pose last pushed or read back.
  const uint32_t version = e.object->GetTransform().Version();
  WorldPose pose = version == e.poseVersion ? e.pose : ComputeWorldPose(*e.object);
  bool rebuild = e.dirty || e.layer != e.object->Layer() || BodySettingsChanged(e);
  for (size_t k = 0; !rebuild && k < e.colliders.size(); ++k) rebuild = ShapeChanged(*e.colliders[k], pose);
  if (rebuild) Rebuild(e);
  else if (!(pose == e.pose)) PushPose(e, pose, true);
  // The version is remembered only if the entry now holds the pose just computed; otherwise 0
  // marks it unknown and the next check computes it again.
  e.poseVersion = e.pose == pose ? version : 0;
}

void BulletPhysicsWorld::SyncEntries() {
  // Most of the house never moves: only the entries that move by themselves (bodies, movers, capsules)
  // are checked every step, the rest when their object tells us it changed (ObjectChanged) or they
  // were marked dirty. So thousands of walls cost nothing per step.
  if (moversStale_) {
    movers_.clear();
    for (ObjectEntry* e : order_)
      if (e->IsMover()) movers_.push_back(e);
    moversStale_ = false;
  }
  for (ObjectEntry* e : movers_) {
    Check(*e);
    e->queued = false;  // checked now: not again below
  }
  // After the swap, anything queued during these checks goes into the other list and waits for the
  // next step, so the list being walked does not change.
  checking_.swap(queued_);
  for (ObjectEntry* e : checking_) {
    if (!e->queued) continue;  // a mover, checked above
    e->queued = false;
    Check(*e);
  }
  checking_.clear();
  anyDirty_ = false;
}

void BulletPhysicsWorld::ReadBack() {
  for (ObjectEntry* e : movers_) {
    if (!e->body || e->builtKinematic || !e->body->isActive()) continue;
    const btTransform& t = e->body->getWorldTransform();
    Transform& tr = e->object->GetTransform();
    tr.SetPosition(FromBt(t.getOrigin()));
    tr.SetRotation(FromBt(t.getRotation()));
    // Computed from the transform, as Check does it, so that the next check finds an equal pose.
    // Otherwise rounding in the transform chain could look like a move by the game, and PushPose
    // would zero the body's velocity.
    e->pose = ComputeWorldPose(*e->object);
    for (ColliderProxy* p : e->colliders) PlaceStandalone(*p, t);
  }
}

void BulletPhysicsWorld::Step(float dt) {
  SyncEntries();
  // With zero substeps Bullet takes one step of exactly dt instead of fixed slices: 0.02 advances
  // by 0.02 and carries nothing over.
  world_->stepSimulation(dt, 0);
  ReadBack();
  UpdateTriggers();
}

void BulletPhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
}

// The matrix stays symmetric, since a pair needs both masks to agree: turning off layers 3 and 5
// clears bit 5 in row 3 and bit 3 in row 5. Layers outside 0 to 31 are ignored.
void BulletPhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int x, int y) {
    if (collide) collisionMatrix_[x] |= 1u << y;
    else collisionMatrix_[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Bullet keeps the mask an object was added with, so entries have to be rebuilt to take the new
  // rows.
  for (ObjectEntry* e : order_) MarkDirty(*e);
}

}  // namespace nl
