// The secret button: pressed once per run, it slides its object aside. Main thread.
#pragma once

#include "engine/core/Component.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class SecretMygtukas : public ComponentOf<SecretMygtukas> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<SecretMygtukas>& b);

  // Before the player controller's first frame, whose reset puts the button back.
  int ExecutionOrder() const override { return -100; }
  void ActivateMygtukas();
  void ResetToInit();
};

}  // namespace nl::game
