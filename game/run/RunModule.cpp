/*
 * Hands the registry a name and the class's own Describe function for each component, so a new
 * field or operation is added in that class, not here.
 */
#include "game/run/RunModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/run/CompleteTextAnimation.h"
#include "game/run/InfoTextManager.h"
#include "game/run/PlayerManager.h"

namespace nl::game {

void RegisterRunModule(ComponentRegistry& registry) {
  registry.Register<PlayerManager>("PlayerManager", &PlayerManager::Describe);
  registry.Register<InfoTextManager>("InfoTextManager", &InfoTextManager::Describe);
  registry.Register<CompleteTextAnimation>("CompleteTextAnimation", &CompleteTextAnimation::Describe);
}

}  // namespace nl::game
