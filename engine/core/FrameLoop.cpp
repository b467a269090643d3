/*
 * Spends one frame time on as many fixed steps as fit, then runs a single update, animation and
 * render pass over the same scene. Time too short for a step waits in the accumulator for the next
 * frame.
 */
#include "engine/core/FrameLoop.h"

#include "engine/core/Scene.h"

namespace nl {

void FrameLoop::RunFrame(float realDeltaSeconds) {
  Clock& clock = scene_.GetClock();
  float dt = clock.BeginFrame(realDeltaSeconds);

  for (auto& s : scene_.Subsystems()) s->OnPollInput(scene_);

  // A small epsilon keeps 0.02 + 0.02 + ... from losing a step to rounding.
  accumulator_ += dt;
  stepsLastFrame_ = 0;
  const float step = clock.FixedDeltaTime();
  // With 0.02 steps, a 0.05 frame runs two and keeps 0.01.
  while (accumulator_ + 1e-6f >= step) {
    accumulator_ -= step;
    ++stepsLastFrame_;
    clock.BeginFixedStep();
    scene_.RunFixedUpdates();
    for (auto& s : scene_.Subsystems()) s->OnPhysicsStep(scene_, step);
    clock.EndFixedStep();
  }
  // The epsilon can leave a tiny negative rest.
  if (accumulator_ < 0) accumulator_ = 0;

  scene_.RunStarts();
  scene_.RunUpdates();
  scene_.Routines().ResumeAll(scene_);
  scene_.RunLateUpdates();
  for (auto& s : scene_.Subsystems()) s->OnAnimate(scene_, dt);

  scene_.FlushDestroyed();
  for (auto& s : scene_.Subsystems()) s->OnRender(scene_);
  for (auto& s : scene_.Subsystems()) s->OnPresent(scene_);
}

}  // namespace nl
