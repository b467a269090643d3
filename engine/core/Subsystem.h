// A piece of the engine that runs beside the components (physics world, renderer, audio, input, UI ...).
// The Scene owns its subsystems and calls these hooks from the frame loop, in the order the subsystems
// were added. Every hook is optional.
#pragma once

namespace nl {

class Scene;
class SceneObject;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void OnLevelLoaded(Scene&) {}              // every object exists and every Awake has run
  virtual void OnPollInput(Scene&) {}                // start of a frame
  virtual void OnPhysicsStep(Scene&, float dt) {}    // after the components' FixedUpdate of this step
  virtual void OnAnimate(Scene&, float dt) {}        // after LateUpdate
  virtual void OnRender(Scene&) {}                   // after deferred destruction
  virtual void OnPresent(Scene&) {}                  // after every subsystem rendered
  virtual void OnObjectDestroyed(Scene&, SceneObject&) {}  // before the object's memory is released
  virtual void OnShutdown(Scene&) {}
};

}  // namespace nl
