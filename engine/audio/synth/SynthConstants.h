// Constants the clip synthesis shares.
#pragma once

#include <limits>

namespace nl::synth {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace nl::synth
