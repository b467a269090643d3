// The safe zone, on the object named "Seifas" in front of the safe: while `active`, whatever enters shows
// the Open button and offers the safe's keypad; leaving hides the button and takes the offer back.
// `active` is cleared once the right code opens the safe and set again by every run preparation.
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
class MenuManager;
class PlayerManager;

class SeifasTrigger : public ComponentOf<SeifasTrigger> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<SeifasTrigger>& b);

  Ref<Door> seifasRef;        // the safe door "SeifoDureles", found at the first frame
  Ref<PlayerManager> player;  // on the object tagged "Player"
  bool active = true;
  Ref<MenuManager> mManager;  // on the object tagged "Internal"

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Link();
};

}  // namespace nl::game
