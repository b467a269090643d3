// The safe zone: standing at the safe offers it to the Open button while `active`. Main thread.
#pragma once

#include "engine/core/Component.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class SeifasTrigger : public ComponentOf<SeifasTrigger> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<SeifasTrigger>& b);

  bool active = false;  // set by every run preparation
};

}  // namespace nl::game
