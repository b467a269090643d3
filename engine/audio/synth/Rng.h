// The random source of clip synthesis, and the seeds derived from names and indices.
#pragma once

#include <cstdint>
#include <string>

namespace nl::synth {

// splitmix64: small, fast and the same on every platform, so a clip renders identically everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }  // [0, 1)
  float Range(float a, float b) { return a + (b - a) * Uniform(); }
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }

 private:
  uint64_t state_;
};

inline uint64_t Mix(uint64_t a, uint64_t b) {
  Rng r(a * 0x100000001B3ull ^ (b * 0x9E3779B97F4A7C15ull));
  return r.Next();
}

inline uint64_t HashName(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace nl::synth
