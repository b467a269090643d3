// How long the browser build takes to read the numbers of the house's level files: the C library's
// strtod (128-bit floating point in software under wasm) against the short exact path the build wraps
// it with (engine/core/ShortDecimal.h). Run under node, first as the page's first load runs code
// (baseline compiler only), then as it runs once hot:
//   em++ -O2 -std=c++20 -I. web/bench/short-decimal.cpp -sNODERAWFS=1 -sENVIRONMENT=node -o /tmp/short-decimal.js
//   node --no-experimental-fetch --liftoff --no-wasm-tier-up /tmp/short-decimal.js assets/levels/house/*.json
//   node --no-experimental-fetch /tmp/short-decimal.js assets/levels/house/*.json
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ShortDecimal.h"

int main(int argc, char** argv) {
  // Every number with a point or an exponent, as the JSON reader hands them to strtod.
  std::vector<std::string> numbers;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i]);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string t = ss.str();
    for (size_t p = 0; p < t.size();) {
      size_t q = p;
      while (q < t.size() && (std::isdigit(static_cast<unsigned char>(t[q])) || t[q] == '-' || t[q] == '+' || t[q] == '.' ||
                              t[q] == 'e' || t[q] == 'E'))
        ++q;
      const std::string s = t.substr(p, q - p);
      if (q > p && std::isdigit(static_cast<unsigned char>(s.back())) && s.find_first_of(".eE") != std::string::npos)
        numbers.push_back(s);
      p = q > p ? q : p + 1;
    }
  }
  using Clock = std::chrono::steady_clock;
  for (int round = 0; round < 3; ++round) {
    double a = 0, b = 0;
    const auto t0 = Clock::now();
    for (const std::string& s : numbers) a += std::strtod(s.c_str(), nullptr);
    const auto t1 = Clock::now();
    for (const std::string& s : numbers) {
      double v = 0;
      const char* end = nullptr;
      b += nl::ParseShortDecimal(s.c_str(), v, end) ? v : std::strtod(s.c_str(), nullptr);
    }
    const auto t2 = Clock::now();
    std::printf("%zu numbers: strtod %.1f ms, short path %.1f ms%s\n", numbers.size(),
                std::chrono::duration<double, std::milli>(t1 - t0).count(),
                std::chrono::duration<double, std::milli>(t2 - t1).count(), a == b ? "" : " (SUMS DIFFER)");
  }
  return 0;
}
