// The secret button, on the button object. Pressed once per run (the player controller keeps count),
// it slides `objectToMove` (the bookshelf over the hidden doorway) to the world depth `finalPosZ`,
// easing in: each frame covers a share of the remaining way (1/30 of it per 60 Hz frame). Every run
// preparation puts button and object back. The first-frame recording runs before the player
// controller's first frame, whose reset uses it. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class SecretMygtukas : public ComponentOf<SecretMygtukas> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<SecretMygtukas>& b);

  ObjectRef objectToMove;                  // level: what slides
  Vec3 objectToMoveInitPosition{};         // world, recorded at the first frame
  float finalPosZ = -3.9f;                 // world z the object slides to, metres
  Vec3 objectToMoveFinalDestination{};     // (start x, start y, finalPosZ)
  Vec3 mygtukasInitPosition{};             // the button's position relative to its parent
  bool mygtukasActivated = false;          // the object is sliding

  // Before the player controller's first frame, whose reset puts the button back.
  int ExecutionOrder() const override { return -100; }
  void Start() override;
  void Update() override;

  // Starts the slide (nothing more if it already runs).
  void ActivateMygtukas();
  // Button and object back at their first-frame places, the slide stopped.
  void ResetToInit();

  // The share of the remaining way one frame of `dt` seconds covers.
  static float SlideFraction(float dt);
};

}  // namespace nl::game
