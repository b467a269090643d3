#include "engine/core/ComponentRegistry.h"
#include "game/house/Door.h"
#include "game/run/PlayerManager.h"

namespace nl::game {

void PlayerManager::SetDoorRef(Door* actualDoor) {
  doorRef = actualDoor;
  komodosRef = nullptr;
  actualItem = actualDoor ? 1 : 0;
}

void PlayerManager::SetKomodosRef(Door* actualStalcius) {
  komodosRef = actualStalcius;
  doorRef = nullptr;
  actualItem = actualStalcius ? 3 : 0;
}

// The safe door is always seifoRef: the argument only says whether the safe is offered.
void PlayerManager::SetSeifoRef(Door* actualSeifas) {
  doorRef = nullptr;
  komodosRef = nullptr;
  actualItem = actualSeifas ? 4 : 0;
}

void PlayerManager::TakeAction() {}
void PlayerManager::HideHandle() {}
void PlayerManager::HideLockpick() {}

void PlayerManager::DescribeActions(ClassBuilder<PlayerManager>& b) {
  b.Operation("TakeAction", &PlayerManager::TakeAction)
      .Operation("HideHandle", &PlayerManager::HideHandle)
      .Operation("HideLockpick", &PlayerManager::HideLockpick)
      .Operation("Stand", &PlayerManager::Stand);
}

}  // namespace nl::game
