/*
 * Connects animation to the engine: one function registers Animator's fields and operations by
 * name, the other gives a scene its AnimationSystem.
 */
#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace nl {

void RegisterAnimComponents(ComponentRegistry& reg) {
  reg.Register<Animator>("Animator", [](ClassBuilder<Animator>& b) {
    b.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
    b.Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Operation("Rebind", &Animator::Rebind);
    // A member pointer cannot carry Play's default argument, so a lambda passes just the state
    // name and the clip starts at 0 seconds.
    b.Add("Play", ValueKind::String,
          [](Component& c, const Value& v) { static_cast<Animator&>(c).Play(std::get<std::string>(v)); });
  });
}

AnimationSystem& InstallAnimation(Scene& scene, const AnimationOptions& options) {
  std::string dir = options.controllerDir.empty() ? DefaultControllerDir() : options.controllerDir;
  // The scene takes the system over; callers get a reference and must not delete it.
  return static_cast<AnimationSystem&>(scene.AddSubsystem(std::make_unique<AnimationSystem>(dir)));
}

}  // namespace nl
