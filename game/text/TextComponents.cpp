#include "game/text/TextComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/text/GameplayTranslate.h"

namespace nl::game {

void RegisterTextComponents(ComponentRegistry& registry) {
  // The texts are built in, so there are no settings; the level and its buttons may call these.
  registry.Register<GameplayTranslate>("GameplayTranslate", [](ClassBuilder<GameplayTranslate>& b) {
    b.Operation("SetLanguage", &GameplayTranslate::SetLanguage);
    b.Operation("UpdateControlsLanguage", &GameplayTranslate::UpdateControlsLanguage);
  });
}

}  // namespace nl::game
