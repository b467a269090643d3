// Decimal numbers as our data files write them ("-1.25", "0.004", "3e-2"), read fast and exactly. The
// browser's C library reads every number through 128-bit floating point done in software, which made
// reading numbers a third of parsing a level there; its strtod is wrapped with this (app/WebNumbers.cpp).
#pragma once

#include <cstdint>

namespace nl {

// Reads [-|+]digits[.digits][(e|E)[-|+]digits] at `s` when its digits make at most 2^53 and its power
// of ten lies within 22 of zero: the nearest double is then the digits (exact) times or divided by one
// power of ten (exact), rounded once, which is what strtod returns (Clinger's fast path). Anything else
// (more digits, a far exponent, hexadecimal, "inf", a number running into letters) returns false and
// touches nothing: strtod reads those.
inline bool ParseShortDecimal(const char* s, double& value, const char*& end) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr uint64_t kMaxExact = uint64_t{1} << 53;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = s;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!digit(*p)) return false;
  uint64_t m = 0;
  int exp10 = 0;
  for (; digit(*p); ++p)
    if ((m = m * 10 + static_cast<uint64_t>(*p - '0')) > kMaxExact) return false;
  if (*p == '.') {
    if (!digit(*++p)) return false;
    for (; digit(*p); ++p, --exp10)
      if ((m = m * 10 + static_cast<uint64_t>(*p - '0')) > kMaxExact) return false;
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    const bool below = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (!digit(*p)) return false;
    int e = 0;
    for (; digit(*p); ++p)
      if ((e = e * 10 + (*p - '0')) > 1000) return false;
    exp10 += below ? -e : e;
  }
  const char c = *p;
  if (digit(c) || c == '.' || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
  if (exp10 < -22 || exp10 > 22) return false;
  const double v = exp10 < 0 ? static_cast<double>(m) / kPow10[-exp10] : static_cast<double>(m) * kPow10[exp10];
  value = negative ? -v : v;
  end = p;
  return true;
}

}  // namespace nl
