// The deadly pit of the trap corridor: the player (tag "Player") falling in ends the run in failure,
// once, and stops the ghost so it does not walk on behind the failure screen. Main thread.
#pragma once

#include "engine/core/Component.h"

namespace nl {
class Collider;
}  // namespace nl

namespace nl::game {

class TriggerSpastaiGameOver : public ComponentOf<TriggerSpastaiGameOver> {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace nl::game
