/*
 * Turns a Rigidbody and the colliders on its object into a Bullet body, and carries out the
 * velocity, force and sleep calls on it. Construction settings are not patched in place: a change
 * leads to a Rebuild, which remakes shapes and body and notes the values used, for
 * BodySettingsChanged to compare against. The calls that change a body run SyncDirty first and
 * then look the body up, since a rebuild replaces the object. The const getters do not sync and
 * read the body as last built.
 */
#include "engine/physics/bullet/BulletPhysicsWorld.h"

#include <algorithm>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

namespace nl {

bool BulletPhysicsWorld::BodySettingsChanged(const ObjectEntry& e) const {
  const Rigidbody* rb = e.GetRigidbody();
  if (!rb) return false;
  return rb->isKinematic != e.builtKinematic || rb->mass != e.builtMass || rb->useGravity != e.builtGravity ||
         rb->drag != e.builtDrag || rb->angularDrag != e.builtAngularDrag;
}

void BulletPhysicsWorld::Rebuild(ObjectEntry& e) {
  SceneObject& o = *e.object;
  WorldPose pose = ComputeWorldPose(o);
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  // Velocity is carried over only from a dynamic body, and must be read before the old body goes.
  // One switched from kinematic to dynamic starts at rest.
  bool hadDynamicBody = e.body && !e.builtKinematic;
  if (hadDynamicBody) {
    linear = e.body->getLinearVelocity();
    angular = e.body->getAngularVelocity();
  }
  RemoveFromWorld(e);
  // Shapes come before BuildCompound, which takes pointers to them.
  for (ColliderProxy* p : e.colliders) BuildShape(*p, pose);
  const btTransform frame = FrameOf(pose);
  const int layer = o.Layer();

  if (Rigidbody* rb = e.GetRigidbody()) {
    btCollisionShape* shape = BuildCompound(e);
    BuildBody(e, *rb, shape, frame, layer);
    if (!rb->isKinematic) {
      if (hadDynamicBody) {
        e.body->setLinearVelocity(linear);
        e.body->setAngularVelocity(angular);
      }
      e.body->activate(true);
    }
    e.builtKinematic = rb->isKinematic;
    // The raw field is kept, not the clamped mass: a mass of 0 is built as 0.001, and storing that
    // would make BodySettingsChanged see a difference every time.
    e.builtMass = rb->mass;
    e.builtGravity = rb->useGravity;
    e.builtDrag = rb->drag;
    e.builtAngularDrag = rb->angularDrag;
  }

  for (ColliderProxy* p : e.colliders) {
    // Triggers and character capsules are not part of the body, so each enters the world as its
    // own collision object with its own filter.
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

// Expects e.children to be empty, as it appends to it. The compound only points at the shapes; the
// collider proxies own them and must keep them alive as long as it is in use.
btCollisionShape* BulletPhysicsWorld::BuildCompound(ObjectEntry& e) {
  e.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(e.colliders.size()));
  for (ColliderProxy* p : e.colliders) {
    if (p->character || p->builtTrigger) continue;
    p->childIndex = e.compound->getNumChildShapes();
    e.compound->addChildShape(p->offset, p->shape.get());
    e.children.push_back(p);
  }
  if (!e.children.empty()) return e.compound.get();
  // A body without solid colliders still needs a shape to get its inertia from; BuildBody sees the
  // empty child list and keeps this sphere from touching anything.
  e.placeholder = std::make_unique<btSphereShape>(0.01f);
  return e.placeholder.get();
}

void BulletPhysicsWorld::BuildBody(ObjectEntry& e, const Rigidbody& rb, btCollisionShape* shape,
                                   const btTransform& frame, int layer) {
  const bool kinematic = rb.isKinematic;
  // Bullet treats mass 0 as immovable, so a dynamic body gets at least a gram.
  const float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-3f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = frame;
  info.m_linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
  info.m_angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
  e.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *e.body;
  body.setUserPointer(&e);
  body.setUserIndex(kTagBody);
  if (kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setActivationState(DISABLE_DEACTIVATION);
  }
  if (!rb.useGravity) {
    // Without this flag addRigidBody would give the body the world's gravity again, undoing the
    // zero below.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  } else {
    body.setGravity(ToBt(gravity_));
  }
  // Layer 3 gives group 8, a single bit; the mask is that layer's row of the matrix.
  int group = static_cast<int>(1u << layer), mask = static_cast<int>(collisionMatrix_[layer]);
  if (e.children.empty()) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    group = 0;
    mask = 0;
  }
  world_->addRigidBody(&body, group, mask);
}

// Null while the component is unregistered or its body is not built yet, so callers must check.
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
  // The zero test also protects the division that recovers the mass below.
  if (!b || b->isKinematicObject() || b->getInvMass() == 0) return;
  b->activate(true);
  btVector3 f = ToBt(force);
  const float mass = 1.0f / b->getInvMass();
  const auto m = static_cast<ForceMode>(mode);
  // Bullet divides by mass, so multiplying first cancels it: a VelocityChange of 3 on a 2 kg body
  // becomes an impulse of 6, which adds 3 m/s.
  if (m == ForceMode::Acceleration || m == ForceMode::VelocityChange) f *= mass;
  const bool impulse = m == ForceMode::Impulse || m == ForceMode::VelocityChange;
  if (worldPoint) {
    // Bullet wants the offset from the centre of mass in world axes, not the point itself.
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
  // Kinematic bodies never count as sleeping; they are built with deactivation disabled.
  return b && !b->isKinematicObject() && !b->isActive();
}

void BulletPhysicsWorld::WakeBody(Rigidbody& rb) {
  SyncDirty();
  if (btRigidBody* b = BodyOf(rb)) b->activate(true);
}

}  // namespace nl
