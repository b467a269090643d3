// The trap corridor: the falling objects, their release and their reset at every run. Main thread.
#pragma once

#include "engine/core/Component.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class SpastaiManager : public ComponentOf<SpastaiManager> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<SpastaiManager>& b);

  // Before the player controller's first frame, whose reset puts the objects back.
  int ExecutionOrder() const override { return -100; }
  void ResetSpastai();
};

}  // namespace nl::game
