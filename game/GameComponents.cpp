#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace nl::game {

void RegisterGameComponents(ComponentRegistry& registry) {
  // Each game subsystem adds its classes here as it lands.
  (void)registry;
}

}  // namespace nl::game
