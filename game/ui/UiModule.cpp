/*
 * Enters the menu and screen components in the registry it is given, pairing each type with the
 * name it is registered under and, for those that have one, the Describe function that sets out
 * its fields.
 */
#include "game/ui/UiModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/ActionKeys.h"
#include "game/ui/FrameStatsOverlay.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/LeftHandedLayout.h"
#include "game/ui/MenuManager.h"
#include "game/ui/SoleCloseButton.h"
#include "game/ui/QualityWatcher.h"

namespace nl::game {

void RegisterUiModule(ComponentRegistry& registry) {
  registry.Register<MenuManager>("MenuManager", &MenuManager::Describe);
  registry.Register<GameplayControls>("GameplayControls", &GameplayControls::Describe);
  // Registered by name alone: no Describe is passed, so no fields are bound for it here.
  registry.Register<ActionKeys>("ActionKeys");
  registry.Register<LeftHandedLayout>("LeftHandedLayout", &LeftHandedLayout::Describe);
  registry.Register<FrameStatsOverlay>("FrameStatsOverlay", &FrameStatsOverlay::Describe);
  registry.Register<SoleCloseButton>("SoleCloseButton", &SoleCloseButton::Describe);
  registry.Register<QualityWatcher>("QualityWatcher", &QualityWatcher::Describe);
}

}  // namespace nl::game
