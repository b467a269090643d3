// The release volume of the trap corridor: the player (tag "Player") stepping in during a run lets the
// corridor's objects fall. Anything else, the ghost included, is ignored. Main thread.
#pragma once

#include "engine/core/Component.h"

namespace nl {
class Collider;
}  // namespace nl

namespace nl::game {

class TriggerSpastai : public ComponentOf<TriggerSpastai> {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace nl::game
