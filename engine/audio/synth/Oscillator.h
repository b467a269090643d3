// Band-limited waveforms: PolyBLEP corrects the jumps of the saw and the square.
#pragma once

#include <cmath>

#include "engine/audio/synth/SynthConstants.h"
#include "engine/audio/synth/SynthDefinition.h"

namespace nl::synth {

// Smooths a waveform's jump over one sample on each side of the phase wrap, and WaveAt adds or
// subtracts the result. Phase runs over [0, 1) and dt is its step per sample. At phase 0 the saw
// gives -1 - (-1) = 0, the middle of its jump.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

inline float WaveAt(Wave w, float phase, float dt) {
  switch (w) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return 1.0f - 4.0f * std::fabs(phase - 0.5f);
    case Wave::Saw: return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    case Wave::Square: {
      float v = phase < 0.5f ? 1.0f : -1.0f;
      float p2 = phase + 0.5f;
      if (p2 >= 1.0f) p2 -= 1.0f;
      return v + PolyBlep(phase, dt) - PolyBlep(p2, dt);
    }
  }
  return 0;
}

}  // namespace nl::synth
