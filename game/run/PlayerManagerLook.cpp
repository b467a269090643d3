/*
 * Casts one ray per LookStep from the camera and turns what it meets into what the player is
 * offered. A hit goes to LookAt, which chooses by tag the prompt, the see flags and the door
 * reference for the Open button; doors go on to LookAtDoor, which treats the exit gate apart. A
 * miss takes the prompts and flags back. hitActivated carries over between frames, so that a miss
 * knows whether there are references left to drop.
 */
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/house/Door.h"
#include "game/house/EnemyManager.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

namespace {

constexpr float kLookDistance = 2.0f;  // metres from the camera
constexpr int kExitGate = 30;

// The number a door's parent carries once every "DurysParent" is taken out of its name.
bool DoorNumber(const SceneObject& door, int& n) {
  // Searching again from the start after each erase also removes a prefix that only forms when the
  // pieces around an erased one join. "DurysParent24" leaves "24", which ParseNumber turns into n;
  // a door without a parent has no number.
  const SceneObject* parent = door.Parent();
  if (!parent) return false;
  std::string rest = parent->Name();
  const std::string prefix(names::kDoorParentPrefix);
  for (size_t at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix)) rest.erase(at, prefix.size());
  return EnemyManager::ParseNumber(rest, n);
}

}  // namespace

void PlayerManager::ShowOpenButton() {
  if (MenuManager* menu = mManager.Get()) menu->ShowOpen();
}

void PlayerManager::HideOpenButton() {
  if (MenuManager* menu = mManager.Get()) menu->HideOpen();
}

void PlayerManager::ClearLookFlags() {
  seeKey = seePopierelis = seeLiukas = seeHandle = seeLockpick = seeMygtukas = seeTrap = seeLiukas2 = false;
}

void PlayerManager::LookStep() {
  Camera* cam = mainCam.Get();
  PhysicsWorld* physics = GetScene().Get<PhysicsWorld>();
  // Stays empty without a camera or physics world, so that case is handled as a miss.
  std::optional<RayHit> hit;
  if (cam && physics) {
    const Transform& eye = cam->GetTransform();
    hit = physics->Raycast(eye.Position(), eye.Forward(), kLookDistance, layerMask);
  }
  // While guli is set even a hit takes the miss path: prompts and see flags go, but the block at
  // the end is skipped.
  if (hit && !guli) {
    LookAt(*hit->object);
    return;
  }
  GameplayControls* ui = gControls.Get();
  if (ui) ui->HideTextPopierelis();
  ClearLookFlags();
  // While lying the Open button and the references keep acting on the hiding place.
  if (hitActivated && !guli) {
    // Dropping the flag here makes this clean-up run once after a look ends, not in every frame
    // that hits nothing.
    hitActivated = false;
    SetKomodosRef(nullptr);
    SetDoorRef(nullptr);
    HideOpenButton();
  }
}

// The first row whose tag matches decides; a row whose condition fails leaves this frame untouched.
void PlayerManager::LookAt(SceneObject& target) {
  GameplayControls* ui = gControls.Get();
  const std::string& tag = target.Tag();
  if (tag == names::kDoorTag) {
    hitActivated = true;
    LookAtDoor(target);
  } else if (tag == names::kSafeTag) {
    hitActivated = true;
    ShowOpenButton();
    SetSeifoRef(target.GetComponent<Door>());
  } else if (tag == names::kDrawerTag) {
    hitActivated = true;
    ShowOpenButton();
    SetKomodosRef(target.GetComponent<Door>());
  } else if (tag == names::kKeyTag) {
    // The key is offered only once CheckCode has set seifasOpen, and no longer once it is carried.
    if (hasKey || !seifasOpen) return;
    hitActivated = seeKey = true;
    ShowOpenButton();
    if (ui) ui->ShowTextTakeKey();
  } else if (tag == names::kNoteTag) {
    hitActivated = seePopierelis = true;
    ShowOpenButton();
    if (ui) ui->ShowTextPopierelis();
  } else if (tag == names::kHatchTag || tag == names::kHatch2Tag) {
    // Both hatches share this row: each has its own open and seen flag, but one handle serves
    // both.
    const bool first = tag == names::kHatchTag;
    if (first ? liukasOpen : liukasOpen2) return;
    hitActivated = true;
    (first ? seeLiukas : seeLiukas2) = true;
    // The seen flag is set even without the handle; only the button is held back and a message
    // shown in its place.
    if (hasHandle) ShowOpenButton();
    else if (ui) ui->ShowHandleRequiredMessage();
  } else if (tag == names::kHandleTag) {
    if (hasHandle) return;
    seeHandle = true;
    if (ui) ui->ShowTextTakeHandle();
    ShowOpenButton();
  } else if (tag == names::kLockpickTag) {
    if (hasLockpick) return;
    seeLockpick = true;
    if (ui) ui->ShowTextTakeLockpick();
    ShowOpenButton();
  } else if (tag == names::kSecretButtonTag) {
    if (mygtukasPressed) return;
    hitActivated = seeMygtukas = true;
    ShowOpenButton();
  } else if (tag == names::kTrapItemTag) {
    if (hasTrap) return;
    seeTrap = true;
    if (ui) ui->ShowTextTakeTrap();
    ShowOpenButton();
  } else {
    // Any other object within reach, such as a wall, lands here. hitActivated and the references
    // stay as they are, so the next miss still drops them.
    if (ui) ui->HideTextPopierelis();
    ClearLookFlags();
    HideOpenButton();
  }
}

// The exit gate needs the lockpick until its lock is picked; every other door (and a parent name
// without a number) is an ordinary door for the Open button.
void PlayerManager::LookAtDoor(SceneObject& target) {
  Door* door = target.GetComponent<Door>();
  int n = 0;
  // n means something only when DoorNumber returned true, so that test must come first.
  if (DoorNumber(target, n) && n == kExitGate) {
    // Unlocking later builds the parent's name from this number and, for 30, marks the gate
    // unlocked and completes the escape.
    doorUnlockingNo = kExitGate;
    GameplayControls* ui = gControls.Get();
    if (unlockedDoor30) {
      ShowOpenButton();
      SetDoorRef(door);
    } else if (hasLockpick) {
      if (ui) ui->ShowUnlock();
    } else if (ui) {
      ui->ShowLockpickRequiredMessage();
    }
    return;
  }
  ShowOpenButton();
  SetDoorRef(door);
}

}  // namespace nl::game
