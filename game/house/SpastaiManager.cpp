/*
 * Holds ten objects in place by making their bodies kinematic, releases them together, and
 * restores them for the next run. Three tables of member pointers let loops reach the separately
 * named fields by index, so Start, SetKinematic and ResetSpastai share one numbering. Start must
 * record the poses before the first reset, which writes them back.
 */
#include "game/house/SpastaiManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "game/run/PlayerManager.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

namespace {

using S = SpastaiManager;
// Entry i here, in the two tables below and in the names in Describe must mean the same object:
// index 0 is spastaiGameobject1, index 9 is spastaiGameobject10. A swapped entry would restore one
// object to another's pose.
constexpr ObjectRef S::*kObjects[S::kCount] = {
    &S::spastaiGameobject1, &S::spastaiGameobject2, &S::spastaiGameobject3, &S::spastaiGameobject4,
    &S::spastaiGameobject5, &S::spastaiGameobject6, &S::spastaiGameobject7, &S::spastaiGameobject8,
    &S::spastaiGameobject9, &S::spastaiGameobject10};
constexpr Vec3 S::*kPositions[S::kCount] = {
    &S::spastaiGameobject1InitPos, &S::spastaiGameobject2InitPos, &S::spastaiGameobject3InitPos,
    &S::spastaiGameobject4InitPos, &S::spastaiGameobject5InitPos, &S::spastaiGameobject6InitPos,
    &S::spastaiGameobject7InitPos, &S::spastaiGameobject8InitPos, &S::spastaiGameobject9InitPos,
    &S::spastaiGameobject10InitPos};
constexpr Quat S::*kRotations[S::kCount] = {
    &S::spastaiGameobject1InitRot, &S::spastaiGameobject2InitRot, &S::spastaiGameobject3InitRot,
    &S::spastaiGameobject4InitRot, &S::spastaiGameobject5InitRot, &S::spastaiGameobject6InitRot,
    &S::spastaiGameobject7InitRot, &S::spastaiGameobject8InitRot, &S::spastaiGameobject9InitRot,
    &S::spastaiGameobject10InitRot};

}  // namespace

// The index is not checked, here or in the two accessors below; it must lie in 0..9.
ObjectRef& SpastaiManager::FallingObject(int i) { return this->*kObjects[i]; }
Vec3& SpastaiManager::InitPos(int i) { return this->*kPositions[i]; }
Quat& SpastaiManager::InitRot(int i) { return this->*kRotations[i]; }

void SpastaiManager::Start() {
  for (int i = 0; i < kCount; ++i)
    if (SceneObject* o = FallingObject(i).Get()) InitPos(i) = o->GetTransform().Position();
  for (int i = 0; i < kCount; ++i)
    if (SceneObject* o = FallingObject(i).Get()) InitRot(i) = o->GetTransform().Rotation();
}

void SpastaiManager::SetKinematic(bool on) {
  for (int i = 0; i < kCount; ++i)
    if (SceneObject* o = FallingObject(i).Get())
      if (Rigidbody* body = o->GetComponent<Rigidbody>()) {
        body->isKinematic = on;
        // A body at rest may be asleep, and would then not start to fall merely because it is no
        // longer kinematic.
        if (!on) body->WakeUp();
      }
}

void SpastaiManager::ActivateSpastai() {
  // A second entry in the same run stops here; ResetSpastai clears the flag and so arms the next
  // release.
  if (spastaiActivated) return;
  spastaiActivated = true;
  SetKinematic(false);
}

void SpastaiManager::ResetSpastai() {
  spastaiActivated = false;
  // Fixed before being moved, so that physics no longer drives the bodies when their poses are
  // written back.
  SetKinematic(true);
  for (int i = 0; i < kCount; ++i)
    if (SceneObject* o = FallingObject(i).Get()) o->GetTransform().SetPosition(InitPos(i));
  for (int i = 0; i < kCount; ++i)
    if (SceneObject* o = FallingObject(i).Get()) o->GetTransform().SetRotation(InitRot(i));
}

bool SpastaiManager::RunInPlay(PlayerManager* player) {
  if (!player || player->isGameOver || player->unlockedDoor30) return false;
  MenuManager* menu = player->mManager.Get();
  Canvas* hud = menu ? menu->canvasGameplay.Get() : nullptr;
  // A missing menu or gameplay canvas counts as in play; only a canvas that exists and does not
  // draw gives false here.
  return !hud || hud->Draws();
}

void SpastaiManager::Describe(ClassBuilder<SpastaiManager>& b) {
  static const char* const kNames[kCount] = {"spastaiGameobject1", "spastaiGameobject2", "spastaiGameobject3",
                                             "spastaiGameobject4", "spastaiGameobject5", "spastaiGameobject6",
                                             "spastaiGameobject7", "spastaiGameobject8", "spastaiGameobject9",
                                             "spastaiGameobject10"};
  // Exposes only the object references; the recorded poses and the released flag are not bound by
  // name.
  for (int i = 0; i < kCount; ++i) b.Field(kNames[i], kObjects[i]);
  b.Operation("ActivateSpastai", &SpastaiManager::ActivateSpastai)
      .Operation("ResetSpastai", &SpastaiManager::ResetSpastai);
}

}  // namespace nl::game
