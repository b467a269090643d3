/*
 * Disables the Animator on its own object when an animation calls in; without an Animator the call
 * does nothing, and nothing here switches it on again.
 */
#include "game/house/TriggerPauseEndAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace nl::game {

void TriggerPauseEndAnimation::PauseAnimation() {
  if (Animator* anim = Object().GetComponent<Animator>()) anim->SetEnabled(false);
}

void TriggerPauseEndAnimation::Describe(ClassBuilder<TriggerPauseEndAnimation>& b) {
  b.Operation("PauseAnimation", &TriggerPauseEndAnimation::PauseAnimation);
}

}  // namespace nl::game
