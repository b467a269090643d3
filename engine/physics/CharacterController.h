// The character capsule: an upright capsule that the game moves by a displacement with collide-and-
// slide. It climbs steps up to `stepOffset`, treats surfaces steeper than `slopeLimit` as walls, keeps
// `skinWidth` away from what it touches, and reports every contact of a move to the components of its
// object (OnControllerColliderHit) before Move returns. Height, radius and centre may change at any
// time (a height below twice the radius makes a sphere of that radius). It counts as an entering
// object for trigger volumes, and rigid bodies collide with it as with a wall. Main thread only.
#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace nl {

// Which sides of the capsule touched something during the last move (bit set).
enum CollisionFlags : uint32_t {
  kCollisionNone = 0,
  kCollisionSides = 1,
  kCollisionAbove = 2,
  kCollisionBelow = 4,
};

class CharacterController : public ColliderOf<CharacterController> {
 public:
  float height = 2.0f;      // metres, caps included
  float radius = 0.5f;      // metres
  float stepOffset = 0.3f;  // metres: the tallest step climbed without a wall in the way
  float slopeLimit = 45.0f; // degrees: steeper surfaces are walls
  float skinWidth = 0.02f;  // metres kept between the capsule and what it touches

  // Moves the object by `displacement` (world, metres) and returns the collision flags of this move.
  // Does nothing while disabled or without a physics world.
  uint32_t Move(const Vec3& displacement);

  bool IsGrounded() const { return (flags_ & kCollisionBelow) != 0; }
  uint32_t Flags() const { return flags_; }  // of the last move
  Vec3 Velocity() const { return velocity_; } // of the last move: the distance moved / step time

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = 1;
    return s;
  }

 private:
  uint32_t flags_ = kCollisionNone;
  Vec3 velocity_{};
};

}  // namespace nl
