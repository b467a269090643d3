/*
 * Passes one registry through the subsystems' register functions in a fixed order, text first and
 * captions last. It keeps no state and checks no result; a further subsystem's classes need their
 * own call in RegisterGameComponents.
 */
#include "game/GameModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/captions/CaptionsModule.h"
#include "game/house/HouseModule.h"
#include "game/movement/MovementModule.h"
#include "game/run/RunModule.h"
#include "game/services/ServicesModule.h"
#include "game/text/TextModule.h"
#include "game/ui/UiModule.h"

namespace nl::game {

void RegisterGameComponents(ComponentRegistry& registry) {
  // One module per subsystem folder, each registering its classes.
  RegisterTextModule(registry);
  RegisterMovementModule(registry);
  RegisterRunModule(registry);
  RegisterUiModule(registry);
  RegisterHouseModule(registry);
  RegisterServicesModule(registry);
  RegisterCaptionsModule(registry);
}

}  // namespace nl::game
