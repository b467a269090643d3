/*
 * Enters the ghost, the door and the door trigger in a component registry under text names. The
 * ghost and the door come with a describer, a lambda that ties names to member pointers; the
 * trigger comes without one. The registry is passed in by reference and the function keeps nothing
 * itself, so its whole effect lies in that registry.
 */
#include "game/house/HouseComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/house/Door.h"
#include "game/house/DoorTrigger.h"
#include "game/house/EnemyManager.h"

namespace nl::game {

void RegisterHouseComponents(ComponentRegistry& registry) {
  // The ghost's values are its own constants; the level names only the component.
  registry.Register<EnemyManager>("EnemyManager", [](ClassBuilder<EnemyManager>& b) {
    // The compiler checks the member pointer but not the text beside it, so a mistyped name still
    // builds. Renaming a method in C++ leaves the bound name as it was.
    b.Operation("CollectIdleCheckpoints", &EnemyManager::CollectIdleCheckpoints)
        .Operation("SetChasingDistance", &EnemyManager::SetChasingDistance)
        .Operation("FindVisibleTargets", &EnemyManager::FindVisibleTargets)
        .Operation("TriggerDoor", &EnemyManager::TriggerDoor)
        .Operation("FreezeEnemy", &EnemyManager::FreezeEnemy)
        .Operation("UnFreezeEnemy", &EnemyManager::UnFreezeEnemy)
        .Operation("Pause", &EnemyManager::Pause)
        .Operation("Resume", &EnemyManager::Resume)
        .Operation("ResetPosition", &EnemyManager::ResetPosition)
        .Operation("SetDestinationFirstFloor", &EnemyManager::SetDestinationFirstFloor)
        .Operation("HideEnemy", &EnemyManager::HideEnemy)
        .Operation("UnHideEnemy", &EnemyManager::UnHideEnemy)
        .Operation("SetExterior", &EnemyManager::SetExterior);
  });
  registry.Register<Door>("Door", [](ClassBuilder<Door>& b) {
    // Unlike the ghost above, the door exposes data as well as operations: these three members can
    // be reached by name.
    b.Field("doorState", &Door::doorState).Field("closed", &Door::closed).Field("requiresKey", &Door::requiresKey);
    b.Operation("OpenCloseDoor", &Door::OpenCloseDoor)
        .Operation("OpenCloseDoorEnemy", &Door::OpenCloseDoorEnemy)
        .Operation("OpenDoor", &Door::OpenDoor)
        .Operation("CloseDoor", &Door::CloseDoor)
        .Operation("CloseDoorWithNoSound", &Door::CloseDoorWithNoSound)
        .Operation("PauseDoorAnimation", &Door::PauseDoorAnimation)
        .Operation("CloseDoorAnimationState", &Door::CloseDoorAnimationState)
        .Operation("PauseAnimation", &Door::PauseAnimation)
        .Operation("ResumeAnimation", &Door::ResumeAnimation);
  });
  // With no describer passed, this call names no field or operation of the trigger.
  registry.Register<DoorTrigger>("DoorTrigger");
}

}  // namespace nl::game
