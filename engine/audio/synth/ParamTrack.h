// A setting of a layer as one hit sees it: its drawn value, or its curve read at increasing times.
#pragma once

#include <cmath>
#include <cstddef>

#include "engine/audio/synth/Rng.h"
#include "engine/audio/synth/SynthDefinition.h"

namespace nl::synth {

// A Param as one hit sees it. At() must be called with non-decreasing times.
class ParamTrack {
 public:
  ParamTrack() = default;
  ParamTrack(const Param& p, Rng& rng, bool logScale) : log_(logScale) {
    if (!p.curve.empty()) curve_ = &p.curve;
    value_ = p.lo == p.hi ? p.lo : rng.Range(p.lo, p.hi);
  }
  explicit ParamTrack(const Curve& c) : curve_(&c) {}
  bool Constant() const { return curve_ == nullptr; }
  float Value() const { return value_; }
  void SetValue(float v) { value_ = v; }
  float At(float t) {
    if (!curve_) return value_;
    const Curve& c = *curve_;
    if (t <= c.front().first) return c.front().second;
    if (t >= c.back().first) return c.back().second;
    while (index_ + 1 < c.size() && c[index_ + 1].first < t) ++index_;
    auto [t0, v0] = c[index_];
    auto [t1, v1] = c[index_ + 1];
    float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
    if (log_ && v0 > 0 && v1 > 0) {
      // Pitches and cutoffs glide on a log scale; refreshing every 8 samples is inaudible and cheap.
      if (countdown_-- <= 0) {
        cached_ = v0 * std::pow(v1 / v0, u);
        countdown_ = 7;
      }
      return cached_;
    }
    return v0 + (v1 - v0) * u;
  }

 private:
  const Curve* curve_ = nullptr;
  float value_ = 0;
  size_t index_ = 0;
  bool log_ = false;
  int countdown_ = 0;
  float cached_ = 0;
};

}  // namespace nl::synth
