// The volume of a wardrobe to hide in: whatever enters shows the Hide button and offers the wardrobe to
// the player controller; leaving hides the button and takes the offer back. The house puts it on a
// layer only the player meets. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class MenuManager;
class PlayerManager;

class SpintosDoorTrigger : public ComponentOf<SpintosDoorTrigger> {
 public:
  static void Describe(ClassBuilder<SpintosDoorTrigger>& b);

  Ref<PlayerManager> player;  // on the object tagged "Player", found at the first frame
  Ref<MenuManager> mManager;  // on the object tagged "Internal"

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Report(bool entered);
};

}  // namespace nl::game
