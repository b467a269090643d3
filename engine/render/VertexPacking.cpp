/*
 * Turns floats into the narrow bit patterns of packed vertex attributes, rounding to nearest and
 * keeping no state between calls.
 */
#include "engine/render/VertexPacking.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nl {

uint32_t PackNormal10(const Vec3& n) {
  auto snorm10 = [](float v) {
    const int q = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
    // The mask keeps the low ten bits of the two's complement: -1 gives -511, stored as 0x201.
    return static_cast<uint32_t>(q) & 0x3ffu;
  };
  return snorm10(n.x) | (snorm10(n.y) << 10) | (snorm10(n.z) << 20);
}

uint16_t HalfFloat(float f) {
  uint32_t x;
  std::memcpy(&x, &f, sizeof x);
  const uint32_t sign = (x >> 16) & 0x8000u;
  x &= 0x7fffffffu;
  if (x >= 0x7f800000u) return static_cast<uint16_t>(sign | 0x7c00u | (x > 0x7f800000u ? 0x200u : 0));
  if (x >= 0x477ff000u) return static_cast<uint16_t>(sign | 0x7c00u);  // beyond the largest half
  if (x < 0x38800000u) {  // below the smallest normal half: a subnormal or zero
    if (x < 0x33000000u) return static_cast<uint16_t>(sign);
    const uint32_t mantissa = (x & 0x7fffffu) | 0x800000u;
    const int shift = 126 - static_cast<int>(x >> 23);  // 14..24: the half's unit is 2^-24
    uint32_t h = mantissa >> shift;
    const uint32_t rest = mantissa & ((1u << shift) - 1), half = 1u << (shift - 1);
    if (rest > half || (rest == half && (h & 1u))) ++h;
    return static_cast<uint16_t>(sign | h);
  }
  // Takes 112 off the exponent, moving its bias from 127 to 15: 1.0 (0x3f800000) becomes 0x3c00. A
  // round-up that overflows the mantissa carries into the exponent, giving the next half.
  uint32_t h = ((x - 0x38000000u) >> 13);
  const uint32_t rest = x & 0x1fffu;
  if (rest > 0x1000u || (rest == 0x1000u && (h & 1u))) ++h;
  return static_cast<uint16_t>(sign | h);
}

}  // namespace nl
