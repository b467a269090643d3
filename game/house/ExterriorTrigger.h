// The volume where the ghost crosses between the inside and the outside checkpoints: every entry flips
// the ghost's `exterior` flag; leaving does nothing. The house puts it on a layer only the ghost meets,
// so the player cannot flip it. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace nl::game {

class ExterriorTrigger : public ComponentOf<ExterriorTrigger> {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace nl::game
