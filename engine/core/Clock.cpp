#include "engine/core/Clock.h"

#include <algorithm>

namespace nl {

float Clock::BeginFrame(float realDeltaSeconds) {
  unscaledDeltaTime_ = std::max(0.0f, realDeltaSeconds);
  deltaTime_ = std::min(unscaledDeltaTime_, kMaximumDeltaTime);
  if (frameCount_ > 0) now_ += deltaTime_;
  ++frameCount_;
  return deltaTime_;
}

}  // namespace nl
