// One contact of a character capsule during CharacterController::Move, reported to the components of
// the moving object (OnControllerColliderHit) before Move returns, one report per hit, in the order
// the move met them. Pointers stay valid for the duration of the call.
#pragma once

#include "engine/core/Math.h"

namespace nl {

class CharacterController;
class Collider;
class Rigidbody;
class SceneObject;

struct ControllerColliderHit {
  CharacterController* controller = nullptr;  // the capsule that moved
  Collider* collider = nullptr;               // what it touched
  Rigidbody* rigidbody = nullptr;             // the collider's enabled Rigidbody, if any
  SceneObject* object = nullptr;              // the touched collider's object
  Vec3 point{};                               // world contact point, metres
  Vec3 normal{};                              // world surface normal at the contact, towards the capsule
  Vec3 moveDirection{};                       // unit direction of the part of the move that hit
  float moveLength = 0;                       // metres of that part still to go when it hit
};

}  // namespace nl
