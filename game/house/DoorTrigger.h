// The volume around a room door, on the door's parent ("DurysParent" followed by the door's number).
// The ghost opens the door when it walks in and closes it behind itself when it walks out; nothing
// else that passes moves the door, and a locked door opens for the ghost all the same.
// Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class Door;

class DoorTrigger : public ComponentOf<DoorTrigger> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<DoorTrigger>& b);

  Ref<Door> doorRef;  // the Door of the first child, taken at the first frame

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  // Trigger reports can come before the first frame (physics runs first), so this looks up on use too.
  Door* GetDoor();
};

}  // namespace nl::game
