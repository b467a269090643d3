#include "engine/physics/CharacterController.h"

#include "engine/physics/PhysicsWorld.h"

namespace nl {

uint32_t CharacterController::Move(const Vec3& displacement) {
  if (!link_.owner || !IsActiveAndEnabled()) return flags_;
  Vec3 velocity;
  // Contacts are reported inside MoveCharacter, while Flags() and Velocity() still tell the last move.
  uint32_t flags = link_.owner->MoveCharacter(*this, displacement, velocity);
  flags_ = flags;
  velocity_ = velocity;
  return flags;
}

}  // namespace nl
