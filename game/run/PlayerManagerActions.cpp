#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/house/Door.h"
#include "game/house/EnemyManager.h"
#include "game/house/SecretMygtukas.h"
#include "game/house/TrapManager.h"
#include "game/run/PlayerManager.h"
#include "game/run/RunSplits.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

// Items are hidden by their meshes only: the collider stays, so the look ray still meets a taken item
// and its row, which asks for the item not to be held, shows nothing.
void SetItemMeshes(SceneObject* o, bool on) {
  if (!o) return;
  for (MeshRenderer* m : o->GetComponents<MeshRenderer>()) m->SetEnabled(on);
}

void Play(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.Get()) s->Play();
}

}  // namespace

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

void PlayerManager::SetSpintosDoorRef(Door* actualSpintosDoor1, Door* /*actualSpintosDoor2*/) {
  doorRef = nullptr;
  komodosRef = nullptr;
  actualItem = actualSpintosDoor1 ? 2 : 0;
}

// The first case that applies is the only one performed.
void PlayerManager::TakeAction() {
  Scene& scene = GetScene();
  GameplayControls* ui = gControls.Get();
  if (seeKey) {
    if (hasKey || !seifasOpen) return;
    Play(raktas);
    hasKey = true;
    RecordSplit(RunSplits::kKey);
    SetItemMeshes(scene.FindWithTag(names::kKeyTag), false);
    HideOpenButton();
    if (ui) {
      ui->HideTextTakeKey();
      ui->ShowKeyReceivedMessage();
      ui->ShowEscapeMessage();  // the safe is open: the next task replaces the message at once
    }
  } else if (seePopierelis) {
    Play(seifas);
    RecordSplit(RunSplits::kNote);
    HideOpenButton();
    if (ui) {
      ui->HideTextPopierelis();
      ui->ShowPopierelis();
    }
  } else if (seeLiukas || seeLiukas2) {
    // Hatch 1 before hatch 2, as the flags are tested in that order.
    const bool first = seeLiukas;
    bool& open = first ? liukasOpen : liukasOpen2;
    if (open || !hasHandle) return;
    open = true;
    Play(spintosAtidarymas);
    if (Door* hatch = (first ? liukoRef : liukoRef2).Get()) hatch->OpenCloseDoor();
    HideOpenButton();
  } else if (seeHandle) {
    Play(raktas);
    hasHandle = true;
    SetItemMeshes(scene.FindWithTag(names::kHandleTag), false);
    if (ui) ui->ShowUseHandleMessage();
  } else if (seeLockpick) {
    Play(raktas);
    hasLockpick = true;
    RecordSplit(RunSplits::kLockpick);
    SetItemMeshes(scene.FindWithTag(names::kLockpickTag), false);
    HideOpenButton();
  } else if (seeMygtukas) {
    if (mygtukasPressed) return;
    mygtukasPressed = true;
    if (SecretMygtukas* button = sMygtukas.Get()) button->ActivateMygtukas();
    HideOpenButton();
  } else if (seeTrap) {
    if (hasTrap) return;
    Play(raktas);
    hasTrap = true;
    SetItemMeshes(scene.FindWithTag(names::kTrapItemTag), false);
    Prefs& prefs = scene.GetPrefs();
    const std::string count(keys::kTrapCount);
    prefs.SetInt(count, prefs.GetInt(count) + 1);
    prefs.Save();  // the stock outlives the run: a crash later must not take the trap back
    if (TrapManager* traps = ComponentOn<TrapManager>(scene.FindWithTag(names::kInternal))) {
      traps->SetTrapCount();
      traps->AddTrap();
    }
    HideOpenButton();
  } else if (guli) {
    LeaveHidingPlace();
  } else {
    switch (actualItem) {
      case 1: DoorAction(); break;
      case 2:
      case 5:
      case 6: EnterHidingPlace(); break;
      case 3:
        if (Door* drawer = komodosRef.Get()) drawer->OpenCloseDoor();
        break;
      case 4:
        if (ui) ui->ShowSeifasCode();
        TruncateSeifoKodas();
        break;
      default: break;
    }
  }
}

// The Open button stays after a door action, so the next press closes the same door.
void PlayerManager::DoorAction() {
  Door* door = doorRef.Get();
  if (!door || door->closed) return;
  GameplayControls* ui = gControls.Get();
  if (door->requiresKey) {
    if (!hasKey) {
      if (ui) ui->ShowKeyRequiredMessage();
      return;
    }
    door->OpenCloseDoor();
    RecordSplit(RunSplits::kKeyDoor);
    if (ui) ui->ShowFindGatesMessage();
    return;
  }
  // The ghost hears the doors the player moves at the two higher difficulties.
  if (difficultyLevel >= 2) {
    EnemyManager* ghost = enemy.Get();
    SceneObject* parent = door->Object().Parent();
    if (ghost && parent) ghost->TriggerDoor(parent->Name());
  }
  door->OpenCloseDoor();
}

SceneObject* PlayerManager::PlaceItem(std::string_view tag, std::string_view prefix, float lo, float hi,
                                      const Vec3& local) {
  Scene& scene = GetScene();
  // A level without the item has nothing to place, and draws nothing from the run's random sequence.
  SceneObject* item = scene.FindWithTag(tag);
  if (!item) return nullptr;
  const int n = scene.GetRandom().RangeTruncated(lo, hi);
  SceneObject* place = scene.Find(std::string(prefix) + std::to_string(n));
  if (!place) return item;
  item->SetParent(place, true);
  item->GetTransform().SetLocalPosition(local);
  return item;
}

void PlayerManager::HideHandle() {
  SetItemMeshes(PlaceItem(names::kHandleTag, names::kDrawerPrefix, 1.0f, 3.9f, {0.3f, -0.004f, -0.0013f}), true);
}

void PlayerManager::HideLockpick() {
  SetItemMeshes(PlaceItem(names::kLockpickTag, names::kShelfPrefix, 3.0f, 5.9f, {-0.0015f, -0.00348f, -0.00229f}),
                true);
}

void PlayerManager::HideKey() { PlaceItem(names::kKeyTag, names::kDrawerPrefix, 1.0f, 5.9f, {0.3f, -0.004f, -0.0013f}); }

void PlayerManager::DescribeActions(ClassBuilder<PlayerManager>& b) {
  b.Operation("TakeAction", &PlayerManager::TakeAction)
      .Operation("HideHandle", &PlayerManager::HideHandle)
      .Operation("HideLockpick", &PlayerManager::HideLockpick)
      .Operation("HideKey", &PlayerManager::HideKey)
      .Operation("Stand", &PlayerManager::Stand)
      .Operation("Crouch", &PlayerManager::Crouch)
      .Operation("Guleti", &PlayerManager::Guleti);
  // Shown by the scene dump: what the prompt says now.
  b.Field("prompt", &PlayerManager::prompt);
}

}  // namespace nl::game
