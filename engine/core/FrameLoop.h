// One frame of the game, in a fixed order:
//   1. input and platform events (subsystems' OnPollInput)
//   2. physics steps of 0.02 s from an accumulator: every component's FixedUpdate, then the subsystems'
//      OnPhysicsStep (simulation, then trigger reports); the frame time is capped at 0.333 s
//   3. Start of new components, Update, timed routines, LateUpdate, then animation (OnAnimate)
//   4. deferred destruction, then rendering (OnRender) and present (OnPresent)
// The app drives it with measured frame times; tests with a fixed frame time and a seed.
#pragma once

namespace nl {

class Scene;

class FrameLoop {
 public:
  explicit FrameLoop(Scene& scene) : scene_(scene) {}
  void RunFrame(float realDeltaSeconds);
  int PhysicsStepsLastFrame() const { return stepsLastFrame_; }
  float Accumulator() const { return accumulator_; }

 private:
  Scene& scene_;
  float accumulator_ = 0;
  int stepsLastFrame_ = 0;
};

}  // namespace nl
