// Setting up animation for a scene: the Animator class for the level and the AnimationSystem.
#pragma once

#include <string>

namespace nl {

class ComponentRegistry;
class Scene;
class AnimationSystem;

struct AnimationOptions {
  std::string controllerDir;  // empty: DefaultControllerDir()
};

// Animator: fields controller, speed; operations SetTrigger(name), ResetTrigger(name), Rebind,
// Play(state).
void RegisterAnimComponents(ComponentRegistry& registry);

AnimationSystem& InstallAnimation(Scene& scene, const AnimationOptions& options = {});

}  // namespace nl
