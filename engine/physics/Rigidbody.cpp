/*
 * Connects the Rigidbody component to the simulated body, which the backend owns. Enabling
 * registers it with the scene's world, and from then on calls go through the owner held in the
 * link. While there is no owner, getters return zero or false and setters do nothing, so a
 * velocity set before enabling is lost.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsBackend.h"

namespace nl {

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = GetScene().Get<PhysicsWorld>()) w->Register(*this);
}

void Rigidbody::OnDisable() {
  if (link_.owner) link_.owner->Unregister(*this);
}

// Covers a component destroyed while still linked, so that the world does not keep a pointer to
// it.
Rigidbody::~Rigidbody() {
  if (link_.owner) link_.owner->Unregister(*this);
}

Vec3 Rigidbody::Velocity() const { return link_.owner ? link_.owner->Backend().BodyVelocity(*this) : Vec3{}; }

void Rigidbody::SetVelocity(const Vec3& v) {
  if (link_.owner) link_.owner->Backend().SetBodyVelocity(*this, v);
}

Vec3 Rigidbody::AngularVelocity() const {
  return link_.owner ? link_.owner->Backend().BodyAngularVelocity(*this) : Vec3{};
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (link_.owner) link_.owner->Backend().SetBodyAngularVelocity(*this, w);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // A null point means the force acts through the centre of mass and adds no spin.
  if (link_.owner) link_.owner->Backend().AddBodyForce(*this, force, nullptr, static_cast<int>(mode));
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (link_.owner) link_.owner->Backend().AddBodyForce(*this, force, &worldPoint, static_cast<int>(mode));
}

bool Rigidbody::IsSleeping() const { return link_.owner && link_.owner->Backend().BodySleeping(*this); }

void Rigidbody::WakeUp() {
  if (link_.owner) link_.owner->Backend().WakeBody(*this);
}

}  // namespace nl
