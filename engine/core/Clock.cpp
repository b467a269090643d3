#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace nl {

float Clock::BeginFrame(double realDeltaSeconds) {
  // NaN or infinity (a broken timer) counts as no time; the cap keeps every step sane.
  const double real = std::isfinite(realDeltaSeconds) ? std::max(0.0, realDeltaSeconds) : 0.0;
  const double capped = std::min(real, static_cast<double>(kMaximumDeltaTime));
  unscaledDeltaTime_ = static_cast<float>(std::min(real, 1e30));
  deltaTime_ = static_cast<float>(capped);
  if (frameCount_ > 0) {
    const double y = capped - carry_;
    const double t = now_ + y;
    carry_ = (t - now_) - y;
    now_ = t;
  }
  ++frameCount_;
  return deltaTime_;
}

}  // namespace nl
