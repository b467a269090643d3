// PlayerManager: picking a lock and setting a trap, both by holding a button while a progress fill runs
// full, and aiming the trap at the floor in between.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/house/Door.h"
#include "game/house/EnemyManager.h"
#include "game/house/SecretMygtukas.h"
#include "game/house/TrapManager.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

constexpr std::string_view kTrapFloor = "Plane.040";

void SetFill(Image* fill, float amount) {
  if (fill) fill->SetFillAmount(amount);
}

}  // namespace

void PlayerManager::LockpickStep() {
  if (unlocking) Unlocking();
  if (setTrapActive) AimTrap();
  if (traping) Traping();
}

// The hold completes in the first frame that finds the fill already full, one frame after it filled.
bool PlayerManager::AdvanceProgress(Image* fill) {
  if (!fill) return false;
  if (fill->FillAmount() >= 1) return true;
  fill->SetFillAmount(fill->FillAmount() + kProgressPerSecond * GetScene().GetClock().DeltaTime());
  return false;
}

void PlayerManager::StartUnlocking() { unlocking = true; }

void PlayerManager::ResetUnlockingProgress() {
  unlocking = false;
  SetFill(unlockProgressImage.Get(), 0);
}

void PlayerManager::Unlocking() {
  // A run ends once: a hold that outlasts a capture opens nothing.
  if (isGameOver) {
    ResetUnlockingProgress();
    return;
  }
  if (!AdvanceProgress(unlockProgressImage.Get())) return;
  unlocking = false;
  if (GameplayControls* ui = gControls.Get()) ui->HideUnlock();
  Scene& scene = GetScene();
  SceneObject* parent = scene.Find(std::string(names::kDoorParentPrefix) + std::to_string(doorUnlockingNo));
  SetDoorRef(parent ? ComponentOn<Door>(parent->Child(0)) : nullptr);
  if (Door* door = doorRef.Get()) {
    if (difficultyLevel > 1)
      if (EnemyManager* ghost = enemy.Get()) ghost->TriggerDoor(parent->Name());
    door->OpenCloseDoor();
  }
  if (doorUnlockingNo == 30) {
    unlockedDoor30 = true;
    CompleteEscape();
  } else if (doorUnlockingNo == 24) {
    unlockedDoor24 = true;
  } else if (doorUnlockingNo == 2) {
    unlockedDoor2 = true;
  }
}

bool PlayerManager::DoorUnlocked(int doorNo) {
  doorUnlockingNo = doorNo;
  switch (doorNo) {
    case 2: return unlockedDoor2;
    case 24: return unlockedDoor24;
    case 30: return unlockedDoor30;
    default: return false;
  }
}

void PlayerManager::SetTrapActive() { setTrapActive = true; }
void PlayerManager::UnSetTrapActive() { setTrapActive = false; }

void PlayerManager::StartTraping() {
  setTrapActive = false;
  traping = true;
}

void PlayerManager::ResetTrapingProgress() {
  setTrapActive = false;
  traping = false;
  SetFill(trapProgressImage.Get(), 0);
}

// The trap follows the point of the floor the view rests on; a miss leaves it where it was.
void PlayerManager::AimTrap() {
  Camera* camera = mainCam.Get();
  PhysicsWorld* physics = GetScene().Get<PhysicsWorld>();
  TrapManager* traps = tManager.Get();
  if (!camera || !physics || !traps) return;
  const Transform& eye = camera->GetTransform();
  auto hit = physics->Raycast(eye.Position(), eye.Forward(), kTrapReach, layerMaskTrap);
  if (!hit || !hit->object || hit->object->Name() != kTrapFloor) return;
  traps->SetCurrentTrapPosition(hit->point.x, hit->point.y + kTrapLift, hit->point.z);
}

void PlayerManager::Traping() {
  if (!AdvanceProgress(trapProgressImage.Get())) return;
  setTrapActive = false;
  traping = false;
  if (GameplayControls* ui = gControls.Get()) ui->HideTrap();
  if (TrapManager* traps = tManager.Get()) traps->ActivateTrap();
}

void PlayerManager::DescribeLockpick(ClassBuilder<PlayerManager>& b) {
  b.Field("sMygtukas", &PlayerManager::sMygtukas);
  b.Operation("StartUnlocking", &PlayerManager::StartUnlocking)
      .Operation("ResetUnlockingProgress", &PlayerManager::ResetUnlockingProgress)
      .Operation("Unlocking", &PlayerManager::Unlocking)
      .Operation("SetTrapActive", &PlayerManager::SetTrapActive)
      .Operation("UnSetTrapActive", &PlayerManager::UnSetTrapActive)
      .Operation("StartTraping", &PlayerManager::StartTraping)
      .Operation("ResetTrapingProgress", &PlayerManager::ResetTrapingProgress)
      .Operation("Traping", &PlayerManager::Traping);
}

}  // namespace nl::game
