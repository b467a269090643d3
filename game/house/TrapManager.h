// The player's traps: the carried copies of the template, the count texts, laying and springing them. Main thread.
#pragma once

#include "engine/core/Component.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class TrapManager : public ComponentOf<TrapManager> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<TrapManager>& b);

  void SetupTraps();
  void SetTrapCount();
  void AddTrap();
};

}  // namespace nl::game
