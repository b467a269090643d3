#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "game/house/Door.h"
#include "game/house/EnemyManager.h"
#include "game/movement/FirstPersonController.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

// The three postures: capsule height and radius, walking speed, camera height (metres, m/s).
constexpr float kStandHeight = 1.6f, kStandRadius = 0.22f, kStandSpeed = 2.2f, kStandCamera = 0.8f;
constexpr float kCrouchHeight = 0.2f, kCrouchSpeed = 1.0f, kCrouchCamera = 0.4f;
constexpr float kLieSize = 0.1f, kLieCamera = 0.2f;
constexpr float kRise = 0.6f;  // getting up from a crouch lifts the player clear of the floor

constexpr int kWardrobe = 2, kBedOrTable = 5, kBath = 6;

}  // namespace

void PlayerManager::Stand() {
  if (EnemyManager* ghost = enemy.Get()) ghost->playerCrouched = false;
  standing = true;
  if (CharacterController* capsule = cController.Get()) {
    capsule->height = kStandHeight;
    capsule->radius = kStandRadius;
  }
  if (FirstPersonController* fps = fpsController.Get()) {
    fps->m_WalkSpeed = kStandSpeed;
    fps->m_UseHeadBob = true;
    fps->PlayFootStepSound(true);
    fps->SetCamPositionHeight(kStandCamera);
    fps->EnableMovement();
  }
}

void PlayerManager::Crouch() {
  if (!standing) {
    Vec3 p = GetTransform().Position();
    p.y += kRise;
    GetTransform().SetPosition(p);
    Stand();
    return;
  }
  if (EnemyManager* ghost = enemy.Get()) ghost->playerCrouched = true;
  standing = false;
  if (CharacterController* capsule = cController.Get()) capsule->height = kCrouchHeight;
  if (FirstPersonController* fps = fpsController.Get()) {
    fps->m_WalkSpeed = kCrouchSpeed;
    fps->m_UseHeadBob = false;
    fps->PlayFootStepSound(false);
    fps->SetCamPositionHeight(kCrouchCamera);
  }
}

// Lying keeps `standing` and the ghost's crouch flag: getting up always stands.
void PlayerManager::Guleti() {
  GameplayControls* ui = gControls.Get();
  if (guli) {
    guli = false;
    Stand();
    if (ui) ui->ShowCrouch();
    return;
  }
  if (ui) ui->HideCrouch();
  guli = true;
  if (actualItem == kBedOrTable)
    if (CharacterController* capsule = cController.Get()) {
      capsule->height = kLieSize;
      capsule->radius = kLieSize;
    }
  if (FirstPersonController* fps = fpsController.Get()) {
    fps->m_WalkSpeed = 0;
    fps->m_UseHeadBob = false;
    fps->PlayFootStepSound(false);
    fps->SetCamPositionHeight(kLieCamera);
    fps->DisableMovement();
  }
}

void PlayerManager::SetStalasPosition(bool active, const Vec3& pos, const Vec3& rot) {
  lovaPos = pos;
  lovaRot = rot;
  actualItem = active ? kBedOrTable : 0;
  komodosRef = nullptr;
}

void PlayerManager::SetVoniaPosition(bool active, const Vec3& pos, const Vec3& rot) {
  voniaPos = pos;
  voniaRot = rot;
  actualItem = active ? kBath : 0;
  komodosRef = nullptr;
}

void PlayerManager::SetSpintaPosition(bool active, const Vec3& pos, const Vec3& rot) {
  spintaPos = pos;
  spintaRot = rot;
  actualItem = active ? kWardrobe : 0;
  komodosRef = nullptr;
}

void PlayerManager::EnterHidingPlace() {
  EnemyManager* ghost = enemy.Get();
  if (ghost) ghost->isChasing = false;
  playerHidden = true;
  const int place = actualItem;
  Guleti();

  Transform& t = GetTransform();
  const bool crouched = ghost && ghost->playerCrouched;
  lastPlayerPos = t.Position();
  lastPlayerRot = t.Rotation();
  if (crouched) lastPlayerPos.y += kRise;

  // Wardrobe and bath: standing in it 0.5 above the zone, or risen from a crouch with a tall capsule.
  auto stepInto = [&](const Vec3& zone) {
    if (crouched) {
      t.SetPosition({zone.x, t.Position().y + kRise, zone.z});
      if (CharacterController* capsule = cController.Get()) capsule->height = kStandHeight;
    } else {
      t.SetPosition({zone.x, zone.y + 0.5f, zone.z});
    }
  };
  float yaw = 0;
  if (place == kWardrobe) {
    stepInto(spintaPos);
    yaw = spintaRot.y - 180;
  } else if (place == kBedOrTable) {
    t.SetPosition({lovaPos.x, lovaPos.y - 0.8f, lovaPos.z});
    yaw = lovaRot.y - 180;
  } else {
    stepInto(voniaPos);
    yaw = voniaRot.y - 90;
  }
  if (FirstPersonController* fps = fpsController.Get()) fps->SetRotation(Quat::FromEuler(0, yaw, 0));
  HideOpenButton();
}

// The Open button stays: the look ray takes it over again from the next frame.
void PlayerManager::LeaveHidingPlace() {
  playerHidden = false;
  Guleti();
  GetTransform().SetPosition(lastPlayerPos);
  // Through the look as well: it keeps its own target facing and would turn the player back.
  if (FirstPersonController* fps = fpsController.Get()) fps->SetRotation(lastPlayerRot);
  else GetTransform().SetRotation(lastPlayerRot);
}

}  // namespace nl::game
