// The level of a hit over its time: attack, hold, decay, sustain and release, or a curve of points.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/ParamTrack.h"
#include "engine/audio/synth/SynthConstants.h"

namespace nl::synth {

struct Envelope {
  bool usePoints = false;
  ParamTrack points;
  float attack = 0, hold = 0, decay = 0, sustain = 1, release = 0;

  float NaturalLength() const {
    if (usePoints) return pointsEndSilent ? pointsEnd : kInf;
    if (sustain <= 0 && decay > 0) return attack + hold + 7.0f * decay;  // -60 dB
    if (sustain <= 0 && decay <= 0) return attack + hold + release;
    return kInf;
  }
  float At(float t, float len) {
    float v;
    if (usePoints) {
      v = points.At(t);
    } else if (t < attack) {
      v = t / attack;
    } else if (t < attack + hold) {
      v = 1.0f;
    } else if (decay > 0) {
      // Called once per sample in order: the exponential fall is a running product.
      if (!falling_) {
        falling_ = true;
        fall_ = std::exp(-(t - attack - hold) / decay);
        fallStep_ = std::exp(-dt / decay);
      } else {
        fall_ *= fallStep_;
      }
      v = sustain + (1.0f - sustain) * fall_;
    } else {
      v = sustain;
    }
    if (release > 0 && t > len - release) v *= std::max(0.0f, (len - t) / release);
    return v;
  }
  bool pointsEndSilent = false;
  float pointsEnd = 0;
  float dt = 1.0f / 44100.0f;
  bool falling_ = false;
  float fall_ = 1, fallStep_ = 1;
};

}  // namespace nl::synth
