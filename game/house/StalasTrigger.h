// The volume of a hiding place to lie in: a bed or a table (its object tagged "lova" or "stalas") or a
// bath ("vonia"). Whatever enters shows the Hide button and offers the place to the player controller;
// leaving hides the button and takes the offer back. Which objects can enter is the level's choice (the
// house puts these volumes on a layer only the player meets). Main thread only.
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

class StalasTrigger : public ComponentOf<StalasTrigger> {
 public:
  static void Describe(ClassBuilder<StalasTrigger>& b);

  Ref<PlayerManager> player;  // on the object tagged "Player", found at the first frame
  Ref<MenuManager> mManager;  // on the object tagged "Internal"

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Report(bool entered);
};

}  // namespace nl::game
