// A small reverberant room: four damped combs into two allpasses.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/synth/SynthDefinition.h"

namespace nl::synth {

// Adds a reverberant tail to a signal, one sample at a time. Process sums four parallel feedback
// delays, runs that sum through two short delays in series and mixes it onto the dry input.
// Buffers, positions and filter memory carry over between calls, so samples must come in order and
// separate signals need separate instances.
class Room {
 public:
  Room(const RoomDef& d, float sampleRate) : def_(d) {
    const float combMs[4] = {29.7f, 37.1f, 41.1f, 43.7f};
    const float allMs[2] = {5.0f, 1.7f};
    float scale = 0.6f + 1.4f * d.size;
    // The extra slot keeps each buffer non-empty, which the modulo in Process relies on.
    for (int i = 0; i < 4; ++i) combs_[i].assign(static_cast<size_t>(combMs[i] * scale * sampleRate / 1000.0f) + 1, 0.0f);
    for (int i = 0; i < 2; ++i) alls_[i].assign(static_cast<size_t>(allMs[i] * sampleRate / 1000.0f) + 1, 0.0f);
    // Size 0.4 gives 0.8; at 1 or above the tail would not die away.
    feedback_ = 0.70f + 0.25f * d.size;
  }
  float Process(float x) {
    float wet = 0;
    for (int i = 0; i < 4; ++i) {
      auto& buf = combs_[i];
      float y = buf[combPos_[i]];
      store_[i] = y * (1 - def_.damp) + store_[i] * def_.damp;
      buf[combPos_[i]] = x * 0.25f + store_[i] * feedback_;
      combPos_[i] = (combPos_[i] + 1) % buf.size();
      wet += y;
    }
    for (int i = 0; i < 2; ++i) {
      auto& buf = alls_[i];
      float b = buf[allPos_[i]];
      float y = -wet + b;
      buf[allPos_[i]] = wet + b * 0.5f;
      allPos_[i] = (allPos_[i] + 1) % buf.size();
      wet = y;
    }
    return x + def_.mix * wet;
  }

 private:
  RoomDef def_;
  std::vector<float> combs_[4], alls_[2];
  size_t combPos_[4] = {}, allPos_[2] = {};
  float store_[4] = {};
  float feedback_ = 0.8f;
};

}  // namespace nl::synth
