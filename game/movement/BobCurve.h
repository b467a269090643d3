// A curve of (time, value) keys for the walking camera's bob: smooth through every key, with tangents
// taken from the neighbouring keys. A curve that ends at its starting value is a loop and stays smooth
// across the seam; any other is flat at its ends. Time runs from 0 to the last key's time; the head
// bob wraps its cycle at that length. Plain value, main thread only.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace nl::game {

class BobCurve {
 public:
  BobCurve() = default;
  explicit BobCurve(std::vector<Vec2> keys) : keys_(std::move(keys)) {}

  // One wave: up, down through the centre, and back, over two seconds of cycle.
  static BobCurve Wave();

  // The value at `time`, held at the first and last key outside their range. No keys give 0.
  float Evaluate(float time) const;
  // The time of the last key (0 without keys): the length of one cycle.
  float Length() const { return keys_.empty() ? 0.0f : keys_.back().x; }

  const std::vector<Vec2>& Keys() const { return keys_; }
  // Keys must be in increasing time; returns false (and keeps the old keys) otherwise.
  bool SetKeys(std::vector<Vec2> keys);

 private:
  std::vector<Vec2> keys_;  // (time in cycle units, value), strictly increasing time
};

}  // namespace nl::game
