/*
 * Each handler lets only the ghost through, reaches the Door by GetDoor and asks for a movement
 * only if `doorState` differs from the wanted pose.
 */
#include "game/house/DoorTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/house/Door.h"

namespace nl::game {

namespace {

// The Door has to sit on child 0; without that child or its Door the result is null, and both
// handlers then do nothing.
Door* FirstChildDoor(const SceneObject& parent) {
  SceneObject* leaf = parent.Child(0);
  return leaf ? leaf->GetComponent<Door>() : nullptr;
}

bool IsGhost(const Collider& other) { return other.Object().Name() == "Enemy"; }

}  // namespace

void DoorTrigger::Start() { doorRef = FirstChildDoor(Object()); }

Door* DoorTrigger::GetDoor() {
  if (!doorRef) doorRef = FirstChildDoor(Object());
  return doorRef.Get();
}

void DoorTrigger::OnTriggerEnter(Collider& other) {
  if (!IsGhost(other)) return;
  Door* door = GetDoor();
  if (door && !door->doorState) door->OpenCloseDoorEnemy();
}

void DoorTrigger::OnTriggerExit(Collider& other) {
  if (!IsGhost(other)) return;
  Door* door = GetDoor();
  if (door && door->doorState) door->OpenCloseDoorEnemy();
}

void DoorTrigger::Describe(ClassBuilder<DoorTrigger>& b) { b.Field("doorRef", &DoorTrigger::doorRef); }

}  // namespace nl::game
