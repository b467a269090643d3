/*
 * Registers GameplayTranslate under its own name and hands the registry the class's Describe
 * function.
 */
#include "game/text/TextModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/text/GameplayTranslate.h"

namespace nl::game {

void RegisterTextModule(ComponentRegistry& registry) {
  registry.Register<GameplayTranslate>("GameplayTranslate", &GameplayTranslate::Describe);
}

}  // namespace nl::game
