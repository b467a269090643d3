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

}  // namespace nl
