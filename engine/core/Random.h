// The game's random source. Range(a, b) is uniform on the closed range [a, b]: the raw 32-bit draw is
// divided by 2^32 - 1, so the largest draw gives exactly b. Game picks truncate the result toward zero
// (RangeTruncated). Seedable so a scenario repeats exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace nl {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : engine_(seed) {}
  void Seed(uint32_t seed) { engine_.seed(seed); }

  float Range(float a, float b) { return FromRaw(NextRaw(), a, b); }
  int RangeTruncated(float a, float b) { return static_cast<int>(Range(a, b)); }  // toward zero
  float Value() { return Range(0.0f, 1.0f); }

  // Maps a raw draw onto [a, b]; exposed so tests can pin the ends of the range.
  static float FromRaw(uint32_t raw, float a, float b) {
    double u = static_cast<double>(raw) / 4294967295.0;
    return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * u);
  }

  // Tests may replace the generator to force exact draws.
  void SetRawSource(std::function<uint32_t()> source) { rawSource_ = std::move(source); }

 private:
  uint32_t NextRaw() { return rawSource_ ? rawSource_() : static_cast<uint32_t>(engine_()); }
  std::mt19937 engine_;
  std::function<uint32_t()> rawSource_;
};

}  // namespace nl
