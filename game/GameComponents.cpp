#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/house/HouseComponents.h"
#include "game/movement/MovementComponents.h"
#include "game/run/RunComponents.h"
#include "game/text/TextComponents.h"
#include "game/ui/MenuComponents.h"

namespace nl::game {

void RegisterGameComponents(ComponentRegistry& registry) {
  // Each game subsystem adds its classes here as it lands.
  RegisterTextComponents(registry);
  RegisterMovementComponents(registry);
  RegisterRunComponents(registry);
  RegisterMenuComponents(registry);
  RegisterHouseComponents(registry);
}

}  // namespace nl::game
