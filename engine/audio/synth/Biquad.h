// A second-order filter (lowpass, highpass, bandpass) in direct form II transposed.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/SynthConstants.h"
#include "engine/audio/synth/SynthDefinition.h"

namespace nl::synth {

// Set works out the coefficients, and Process runs one sample at a time through them, carrying z1_
// and z2_ between calls. Set leaves those two alone, so the filter can be retuned while it runs.
// Until Set is called, input passes through unchanged.
class Biquad {
 public:
  void Set(FilterType type, float freq, float q, float sampleRate) {
    // Keeps the cutoff below half the sample rate: at 44100 Hz the limit is 19845 Hz.
    freq = std::clamp(freq, 10.0f, 0.45f * sampleRate);
    q = std::max(q, 0.05f);
    float w = kTwoPi * freq / sampleRate;
    float cw = std::cos(w), sw = std::sin(w);
    float alpha = sw / (2.0f * q);
    float a0 = 1.0f + alpha;
    switch (type) {
      case FilterType::Lowpass: b0_ = (1 - cw) / 2; b1_ = 1 - cw; b2_ = (1 - cw) / 2; break;
      case FilterType::Highpass: b0_ = (1 + cw) / 2; b1_ = -(1 + cw); b2_ = (1 + cw) / 2; break;
      case FilterType::Bandpass: b0_ = alpha; b1_ = 0; b2_ = -alpha; break;
    }
    a1_ = -2 * cw / a0;
    a2_ = (1 - alpha) / a0;
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
  }
  float Process(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

}  // namespace nl::synth
