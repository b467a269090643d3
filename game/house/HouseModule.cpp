/*
 * Fills a component registry with the house's classes, pairing a text name with each class and,
 * for most of them, with the class's own static Describe. Describe is handed over as a function
 * pointer, so what a class exposes is decided in its own source and a new field or operation needs
 * no change here. A new class needs its include and one Register call.
 */
#include "game/house/HouseModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/house/Door.h"
#include "game/house/DoorTrigger.h"
#include "game/house/EnemyManager.h"
#include "game/house/ExterriorTrigger.h"
#include "game/house/LiukasTriger.h"
#include "game/house/SecretMygtukas.h"
#include "game/house/SeifasTrigger.h"
#include "game/house/SpastaiManager.h"
#include "game/house/SpintosDoorTrigger.h"
#include "game/house/StalasTrigger.h"
#include "game/house/TrapManager.h"
#include "game/house/TriggerPauseEndAnimation.h"
#include "game/house/TriggerSpastai.h"
#include "game/house/TriggerSpastaiGameOver.h"
#include "game/house/TriggerTrap.h"

namespace nl::game {

// The strings are separate from the C++ identifiers: renaming a class leaves its registered name
// alone, while editing a string changes the name under which the class is known.
void RegisterHouseModule(ComponentRegistry& registry) {
  registry.Register<EnemyManager>("EnemyManager", &EnemyManager::Describe);
  registry.Register<Door>("Door", &Door::Describe);
  registry.Register<DoorTrigger>("DoorTrigger", &DoorTrigger::Describe);
  registry.Register<TrapManager>("TrapManager", &TrapManager::Describe);
  registry.Register<SpastaiManager>("SpastaiManager", &SpastaiManager::Describe);
  registry.Register<SecretMygtukas>("SecretMygtukas", &SecretMygtukas::Describe);
  registry.Register<SeifasTrigger>("SeifasTrigger", &SeifasTrigger::Describe);
  registry.Register<TriggerTrap>("TriggerTrap", &TriggerTrap::Describe);
  // Registered by name alone, like TriggerSpastaiGameOver and ExterriorTrigger: no describer is
  // passed, so these calls expose no fields or operations.
  registry.Register<TriggerSpastai>("TriggerSpastai");
  registry.Register<TriggerSpastaiGameOver>("TriggerSpastaiGameOver");
  registry.Register<TriggerPauseEndAnimation>("TriggerPauseEndAnimation", &TriggerPauseEndAnimation::Describe);
  registry.Register<StalasTrigger>("StalasTrigger", &StalasTrigger::Describe);
  registry.Register<SpintosDoorTrigger>("SpintosDoorTrigger", &SpintosDoorTrigger::Describe);
  registry.Register<LiukasTriger>("LiukasTriger", &LiukasTriger::Describe);
  registry.Register<ExterriorTrigger>("ExterriorTrigger");
}

}  // namespace nl::game
