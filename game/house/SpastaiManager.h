// The trap corridor, on the controller object "Internal": ten heavy objects held fixed over the cellar
// corridor until the player steps into the release volume (TriggerSpastai), when physics lets them
// fall; the deadly pit below (TriggerSpastaiGameOver) ends the run. Every run preparation fixes the ten
// back at the poses recorded at the first frame, which runs before the player controller's. Main thread.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class PlayerManager;

class SpastaiManager : public ComponentOf<SpastaiManager> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<SpastaiManager>& b);

  static constexpr int kCount = 10;

  // level: the falling objects, each with a rigid body
  ObjectRef spastaiGameobject1, spastaiGameobject2, spastaiGameobject3, spastaiGameobject4, spastaiGameobject5,
      spastaiGameobject6, spastaiGameobject7, spastaiGameobject8, spastaiGameobject9, spastaiGameobject10;
  // world positions and rotations recorded at the first frame
  Vec3 spastaiGameobject1InitPos{}, spastaiGameobject2InitPos{}, spastaiGameobject3InitPos{},
      spastaiGameobject4InitPos{}, spastaiGameobject5InitPos{}, spastaiGameobject6InitPos{},
      spastaiGameobject7InitPos{}, spastaiGameobject8InitPos{}, spastaiGameobject9InitPos{},
      spastaiGameobject10InitPos{};
  Quat spastaiGameobject1InitRot{}, spastaiGameobject2InitRot{}, spastaiGameobject3InitRot{},
      spastaiGameobject4InitRot{}, spastaiGameobject5InitRot{}, spastaiGameobject6InitRot{},
      spastaiGameobject7InitRot{}, spastaiGameobject8InitRot{}, spastaiGameobject9InitRot{},
      spastaiGameobject10InitRot{};
  bool spastaiActivated = false;  // released in this run

  // Before the player controller's first frame, whose reset puts the objects back.
  int ExecutionOrder() const override { return -100; }
  void Start() override;

  // Lets the ten fall (once per run).
  void ActivateSpastai();
  // Fixes the ten back at their recorded poses.
  void ResetSpastai();

  // Object i (0..9) and its recorded pose.
  ObjectRef& FallingObject(int i);
  Vec3& InitPos(int i);
  Quat& InitRot(int i);

  // Whether a run is on screen and has not ended: the corridor's volumes react only then, so a run
  // ends once and nothing falls behind the menu.
  static bool RunInPlay(PlayerManager* player);

 private:
  void SetKinematic(bool on);
};

}  // namespace nl::game
