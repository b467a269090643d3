// A rigid body simulated by the physics world from the solid colliders on the same object (trigger
// colliders there follow the body). Its pose flows back to the object after every step. A kinematic
// body keeps the pose the game gives it and is never pushed; switching it to dynamic wakes it. Moving
// the object by its transform places the body there at the next step, at rest. Fields may change at
// run time and apply at the next step. Main thread only.
#pragma once

#include "engine/core/BackendLink.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

class PhysicsWorld;
struct BodyProxy;

enum class ForceMode {
  Force,           // newtons, spread over the step
  Impulse,         // newton-seconds, at once
  Acceleration,    // metres / s^2 whatever the mass, over the step
  VelocityChange,  // metres / s whatever the mass, at once
};

class Rigidbody : public ComponentOf<Rigidbody> {
 public:
  float mass = 1.0f;         // kilograms, > 0
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0.0f;         // linear damping, 0..1 per second-ish
  float angularDrag = 0.05f;

  Vec3 Velocity() const;                // metres / s
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;         // radians / s, world axes
  void SetAngularVelocity(const Vec3& w);
  // Forces act on the next step; impulses and velocity changes at once. All wake the body.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody() override;

  // Backend bookkeeping (engine/core/BackendLink.h); not for game code.
  BackendLink<BodyProxy, PhysicsWorld> link_;
};

}  // namespace nl
