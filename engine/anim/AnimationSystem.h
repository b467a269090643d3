// Runs every Animator of a scene once per frame, after LateUpdate (OnAnimate), in the order they
// awoke, with the frame's time. Owns the library of controller files. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/ControllerLibrary.h"
#include "engine/core/Subsystem.h"

namespace nl {

class Animator;

class AnimationSystem : public Subsystem {
 public:
  explicit AnimationSystem(std::string controllerDir);
  ~AnimationSystem() override;

  ControllerLibrary& Controllers() { return library_; }

  void OnAnimate(Scene& scene, float dt) override;

  // Animator only.
  void Add(Animator* a) { animators_.push_back(a); }
  void Remove(Animator* a);
  size_t Count() const { return animators_.size(); }

 private:
  ControllerLibrary library_;
  std::vector<Animator*> animators_;
};

}  // namespace nl
