// The short decimal path must give the very double strtod gives and stop where strtod stops, and leave
// to strtod every text it cannot read exactly.
#include "engine/core/ShortDecimal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace nl {
namespace {

// The same bits and the same end as strtod, or the reason why not.
::testing::AssertionResult SameAsStrtod(const std::string& text) {
  double fast = 0;
  const char* end = nullptr;
  // A refusal counts as a failure here, so the helper suits only texts the short path is meant to
  // accept.
  if (!ParseShortDecimal(text.c_str(), fast, end)) return ::testing::AssertionFailure() << "\"" << text << "\" refused";
  char* libEnd = nullptr;
  const double lib = std::strtod(text.c_str(), &libEnd);
  // Comparing bytes tells -0 from 0, which == would treat as equal.
  if (std::memcmp(&fast, &lib, sizeof fast) != 0)
    return ::testing::AssertionFailure() << "\"" << text << "\": " << fast << " against strtod's " << lib;
  // Both ends point into the same text, so equal pointers mean that the same number of characters
  // was used; for "1.5," both must stop at the comma.
  if (end != libEnd)
    return ::testing::AssertionFailure() << "\"" << text << "\": stops at " << (end - text.c_str()) << ", strtod at "
                                         << (libEnd - text.c_str());
  return ::testing::AssertionSuccess();
}

TEST(ShortDecimal, ReadsWhatTheDataFilesWriteExactlyAsStrtod) {
  for (const char* text : {"0", "-0", "1", "-1.25", "0.004", "3e-2", "2.5E+3", "+7", "0.1", "0.2", "0.3",
                           "123456.789", "-0.000001", "9007199254740992", "4.35", "1e22", "1e-22", "0.3000000000000000",
                           "1.5,", "2]", "-3.75}", "12 ", "0.5\n"})
    EXPECT_TRUE(SameAsStrtod(text));
}

TEST(ShortDecimal, RandomShortDecimalsRoundAsStrtod) {
  std::mt19937_64 rng(20);
  for (int i = 0; i < 200000; ++i) {
    // At most 15 digits keeps the digits, read as a whole number, below 2^53 and so exact in a
    // double.
    const int digits = 1 + static_cast<int>(rng() % 15);
    std::string m;
    for (int d = 0; d < digits; ++d) m += static_cast<char>('0' + rng() % 10);
    const int point = static_cast<int>(rng() % (digits + 1));
    // At least one digit stays before the point: "1234" with point 2 gives "12.34", while point 0
    // gives just "1".
    std::string text = (rng() % 2 ? "-" : "") + m.substr(0, std::max(point, 1));
    if (point > 0 && point < digits) text += "." + m.substr(point);
    // The exponent runs from -8 to 8 and there are at most 14 decimals, so the power of ten
    // reaches -22 at the lowest. Powers up to 10^22 are exact in a double, so a single rounding is
    // left.
    if (rng() % 3 == 0) text += "e" + std::to_string(static_cast<int>(rng() % 17) - 8);  // within 22 of zero with the point
    ASSERT_TRUE(SameAsStrtod(text));
  }
}

TEST(ShortDecimal, LeavesToStrtodWhatItCannotReadExactly) {
  for (const char* text : {"", "-", ".5", "1.", "1e", "1e+", "--1", " 1", "inf", "nan", "0x1p3", "1.5x", "12abc",
                           "1e23", "1e-23", "9007199254740993", "12345678901234567890", "0.12345678901234567", "0.30000000000000004",
                           "1_000"}) {
    // Values the parser would not produce by chance show that a refusal leaves both outputs
    // untouched, so a caller can go on to strtod. Some refused texts, such as ".5" and "1e23", are
    // numbers to strtod all the same.
    double value = 42;
    const char* end = nullptr;
    EXPECT_FALSE(ParseShortDecimal(text, value, end)) << "\"" << text << "\"";
    EXPECT_EQ(value, 42) << "\"" << text << "\"";
    EXPECT_EQ(end, nullptr) << "\"" << text << "\"";
  }
}

}  // namespace
}  // namespace nl
