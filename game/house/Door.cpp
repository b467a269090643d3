/*
 * Opens and closes doors, drawers and wardrobes by driving an Animator, playing a sound held by
 * PlayerManager and captioning it. OpenCloseWithVolume picks the direction from doorState, but
 * OpenDoor and CloseDoor do not change that flag: PauseDoorAnimation sets it and
 * CloseDoorAnimationState clears it, so the matching one has to run after a movement before the
 * next toggle goes the other way. The sound sources sit on the player's manager and are shared
 * between doors, so a volume set for one door stays for the next.
 */
#include "game/house/Door.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/captions/SoundCaptions.h"
#include "game/common/LevelNames.h"
#include "game/run/PlayerManager.h"

namespace nl::game {

namespace {

constexpr float kFullVolume = 1.0f;
constexpr float kOtherFloorVolume = 0.1f;  // a door the ghost moves away from the player's floor

// Plays a door's sound and captions it from where the door is.
void PlaySound(const Ref<AudioSource>& source, const SceneObject& door, std::string_view caption) {
  // Without a source there is no caption either, since its length comes from the clip.
  AudioSource* s = source.Get();
  if (!s) return;
  s->Play();
  SoundCaptions::AnnounceClip(door.GetScene(), caption, door.GetTransform().Position(), s);
}

void SetVolume(const Ref<AudioSource>& source, float volume) {
  if (AudioSource* s = source.Get()) s->SetVolume(volume);
}

}  // namespace

void Door::Start() {
  doorAnim = Object().GetComponent<Animator>();
  SceneObject* player = GetScene().FindWithTag(names::kPlayerTag);
  pManager = player ? player->GetComponent<PlayerManager>() : nullptr;
}

Animator* Door::Anim() {
  if (!doorAnim) doorAnim = Object().GetComponent<Animator>();
  return doorAnim.Get();
}

// Retries the lookup while the reference is empty, so a door started before the player object
// existed can still find it later; callers must handle null.
PlayerManager* Door::Player() {
  if (!pManager) {
    SceneObject* player = GetScene().FindWithTag(names::kPlayerTag);
    pManager = player ? player->GetComponent<PlayerManager>() : nullptr;
  }
  return pManager.Get();
}

// An unlisted tag gives Silent: OpenDoor and CloseDoor still drive the animator but play nothing
// and leave the collider alone.
Door::Kind Door::GetKind() const {
  const std::string& tag = Object().Tag();
  if (tag == "door") return Kind::RoomDoor;
  if (tag == "stalcius") return Kind::Drawer;
  if (tag == "spinta") return Kind::Wardrobe;
  return Kind::Silent;
}

void Door::SetColliderEnabled(bool on) {
  if (BoxCollider* box = Object().GetComponent<BoxCollider>()) box->SetEnabled(on);
}

// The volume is set before the call because OpenDoor and CloseDoor start the sound themselves, at
// whatever volume the source has.
void Door::OpenCloseWithVolume(float volume) {
  PlayerManager* player = Player();
  if (doorState) {
    if (player) SetVolume(player->duruUzdarymas, volume);
    CloseDoor();
  } else {
    if (player) SetVolume(player->duruAtidarymas, volume);
    OpenDoor();
  }
}

// Setting full volume on each use undoes the 0.1 that a ghost's move may have left on the shared
// source.
void Door::OpenCloseDoor() { OpenCloseWithVolume(kFullVolume); }

// The volume goes on the room-door sources whatever this door's kind: the ghost only moves room doors.
void Door::OpenCloseDoorEnemy() {
  PlayerManager* player = Player();
  const bool sameFloor = player && player->IsPlayerEnemySameFloor();
  OpenCloseWithVolume(sameFloor ? kFullVolume : kOtherFloorVolume);
}

void Door::OpenDoor() {
  Animator* anim = Anim();
  if (anim) anim->SetTrigger("OpenDoor");
  PlayerManager* player = Player();
  switch (GetKind()) {
    case Kind::RoomDoor:
      if (player) PlaySound(player->duruAtidarymas, Object(), sounds::kDoorOpens);
      // Off while the door swings; PauseDoorAnimation or CloseDoorAnimationState turns it on
      // again.
      SetColliderEnabled(false);
      break;
    case Kind::Drawer:
      if (player) PlaySound(player->stalcius, Object(), sounds::kDrawer);
      break;
    case Kind::Wardrobe:
      if (player) PlaySound(player->spintosAtidarymas, Object(), sounds::kWardrobeOpens);
      break;
    case Kind::Silent:
      break;
  }
  if (pause && GetScene().GetClock().Now() - pauseTimeInit > pauseDelayTime) {
    pause = false;
    if (anim) anim->SetEnabled(false);
  }
}

void Door::CloseDoor() {
  // The animation halted in the open pose plays on into the closing.
  if (Animator* anim = Anim()) anim->SetEnabled(true);
  PlayerManager* player = Player();
  switch (GetKind()) {
    case Kind::RoomDoor:
      if (player) PlaySound(player->duruUzdarymas, Object(), sounds::kDoorCloses);
      SetColliderEnabled(false);
      break;
    case Kind::Drawer:
      if (player) PlaySound(player->stalcius, Object(), sounds::kDrawer);
      break;
    case Kind::Wardrobe:
      if (player) PlaySound(player->spintosUzdarymas, Object(), sounds::kWardrobeCloses);
      break;
    case Kind::Silent:
      break;
  }
}

// Lets the animator run on from the held pose with no sound, caption or collider change; doorState
// keeps its value until CloseDoorAnimationState clears it.
void Door::CloseDoorWithNoSound() {
  if (Animator* anim = Anim()) anim->SetEnabled(true);
}

void Door::PauseDoorAnimation() {
  SetColliderEnabled(true);
  doorState = true;
  // Holding here keeps the open pose until the next close.
  if (Animator* anim = Anim()) anim->SetEnabled(false);
}

// The animator stays enabled here, unlike in the open pose, so the next OpenDoor trigger can act
// on it.
void Door::CloseDoorAnimationState() {
  SetColliderEnabled(true);
  doorState = false;
}

void Door::PauseAnimation() {
  pause = true;
  pauseTimeInit = GetScene().GetClock().Now();
}

// Clearing `pause` also keeps a later OpenDoor from disabling the animator.
void Door::ResumeAnimation() {
  pause = false;
  if (Animator* anim = Anim()) anim->SetEnabled(true);
}

// Names are given as strings, so renaming a method or field in C++ does not change the name
// registered for it.
void Door::Describe(ClassBuilder<Door>& b) {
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
  // Run-time state, shown by the scene dump.
  b.Field("doorAnim", &Door::doorAnim)
      .Field("pManager", &Door::pManager)
      .Field("pause", &Door::pause)
      .Field("pauseDelayTime", &Door::pauseDelayTime)
      .Field("pauseTimeInit", &Door::pauseTimeInit);
}

}  // namespace nl::game
