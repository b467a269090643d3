// Everything in the house that opens and closes (room doors and gates, drawers, wardrobe doors, the
// safe door, the hatches) carries a Door. It opens and closes by firing and halting its own animation,
// plays the sound of its kind (told by the object's tag) from the shared sources the player controller
// holds, and keeps a room door's box collider out of the way while the leaf swings.
//
// The door's own animation ends each movement by calling PauseDoorAnimation (open pose reached) or
// CloseDoorAnimationState (closed pose reached); `doorState` changes only there, so a request made
// while a movement is under way repeats that movement, sound included. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nl {
class Animator;
class AudioSource;
}  // namespace nl

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class PlayerManager;

class Door : public ComponentOf<Door> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<Door>& b);

  Ref<Animator> doorAnim;      // the door's own animation, taken at the first frame
  bool doorState = false;      // level: true while it rests open; flips when a movement ends
  bool closed = false;         // level: never opens by hand
  bool requiresKey = false;    // level: opens by hand only with the key
  Ref<PlayerManager> pManager; // holds the shared door sounds; found at the first frame
  bool pause = false;          // an animation hold is pending
  float pauseDelayTime = 2;    // seconds before a pending hold takes effect
  float pauseTimeInit = 0;     // clock seconds at which the hold was asked for

  void Start() override;

  // The player's open-or-close, at full volume.
  void OpenCloseDoor();
  // The ghost's open-or-close: loud on the player's floor, faint elsewhere.
  void OpenCloseDoorEnemy();
  void OpenDoor();
  void CloseDoor();
  // Closing without a sound (the reset of a run).
  void CloseDoorWithNoSound();
  // Called by the door's animation when the opening, and when the closing, has ended.
  void PauseDoorAnimation();
  void CloseDoorAnimationState();
  // Ask for and cancel a hold of the animation.
  void PauseAnimation();
  void ResumeAnimation();

 private:
  enum class Kind { RoomDoor, Drawer, Wardrobe, Silent };
  Kind GetKind() const;
  // References are looked up on first use as well, so a door asked to move before its first frame
  // (the run preparation closes doors at the player controller's first frame) still works.
  Animator* Anim();
  PlayerManager* Player();
  void SetColliderEnabled(bool on);
  void OpenCloseWithVolume(float volume);
};

}  // namespace nl::game
