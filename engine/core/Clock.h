// The game clock. Now() is the time at the start of the current frame, in seconds since the scene
// started; it advances by the frame time, which is capped so a long stall (a debugger, a slow frame)
// cannot flood the physics with catch-up steps. Inside physics steps DeltaTime() is the step length.
#pragma once

#include <cstdint>

namespace nl {

class Clock {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;   // seconds per physics step
  static constexpr float kMaximumDeltaTime = 0.333f; // cap of one frame's time

  float Now() const { return inFixedStep_ ? fixedTime_ : now_; }
  float DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float FixedDeltaTime() const { return kFixedDeltaTime; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }  // the frame time before the cap
  uint64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

  // Frame loop only.
  float BeginFrame(float realDeltaSeconds);  // returns the capped frame time
  void BeginFixedStep() { inFixedStep_ = true; fixedTime_ += kFixedDeltaTime; }
  void EndFixedStep() { inFixedStep_ = false; }

 private:
  float now_ = 0;
  float fixedTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace nl
