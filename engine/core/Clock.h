// The game clock. Now() is the time at the start of the current frame, in seconds since the scene
// started; it advances by the frame time, which is capped so a long stall (a debugger, a slow frame)
// cannot flood the physics with catch-up steps. Inside physics steps DeltaTime() is the step length.
// Time is summed in double with compensation: a float sum of 1/60 s steps runs 3 % slow after a day of
// play and stops at 2^19 s, and even a plain double sum drifts by tens of microseconds in 10^7 frames.
#pragma once

#include <cstdint>

namespace nl {

class Clock {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;   // seconds per physics step
  static constexpr float kMaximumDeltaTime = 0.333f; // cap of one frame's time

  double Now() const { return inFixedStep_ ? fixedTime_ : now_; }
  float DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float FixedDeltaTime() const { return kFixedDeltaTime; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }  // the frame time before the cap
  uint64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

  // Frame loop only.
  float BeginFrame(double realDeltaSeconds);  // returns the capped frame time
  void BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ = static_cast<double>(++fixedSteps_) * kFixedDeltaTime;  // a product: no sum to drift
  }
  void EndFixedStep() { inFixedStep_ = false; }

 private:
  double now_ = 0;
  double carry_ = 0;  // what the last additions to now_ lost to rounding (compensated summation)
  double fixedTime_ = 0;
  uint64_t fixedSteps_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace nl
