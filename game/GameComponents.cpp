#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/movement/MovementComponents.h"
#include "game/text/TextComponents.h"

namespace nl::game {

void RegisterGameComponents(ComponentRegistry& registry) {
  // Each game subsystem adds its classes here as it lands.
  RegisterTextComponents(registry);
  RegisterMovementComponents(registry);
}

}  // namespace nl::game
