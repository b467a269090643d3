#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace nl {

AnimationSystem::AnimationSystem(std::string controllerDir) : library_(std::move(controllerDir)) {}

AnimationSystem::~AnimationSystem() {
  for (Animator* a : animators_) a->Detach();
}

void AnimationSystem::Remove(Animator* a) { std::erase(animators_, a); }

void AnimationSystem::OnAnimate(Scene&, float dt) {
  // By index and with the count fixed: an event may add animators (a copied object) or remove them.
  const size_t n = animators_.size();
  for (size_t i = 0; i < n && i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (a->IsActiveAndEnabled()) a->Advance(dt);
  }
}

}  // namespace nl
