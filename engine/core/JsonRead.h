// Reading JSON that comes from outside the program (levels, prefabs, layouts, materials, clips,
// controllers, the catalogue, the preferences): a parse that never throws and refuses nesting deeper
// than any of our files uses, and a short description of a bad value for messages that never walks a
// whole deep value.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace nl {

// Deeper nesting than this is refused before parsing: our deepest files nest about 20 levels, and
// every reader (and dump()) recurses once per level.
inline constexpr int kMaxJsonDepth = 128;

namespace detail {
// The line of the first bracket past the nesting limit, or 0. Brackets inside strings do not count.
inline int LineBeyondDepth(std::string_view text, int limit) {
  int depth = 0, line = 1;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > limit) return line;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return 0;
}
}  // namespace detail

// Parses `text` into `out`. On a mistake returns "<file>: <what is wrong>" (with the line where the
// parser stopped) and leaves `out` null. Numbers beyond double range, bad UTF-8 and too deep nesting
// are mistakes like any syntax error.
template <class J = nlohmann::json>
std::optional<std::string> ParseJson(std::string_view text, const std::string& file, J& out) {
  out = J();
  if (int line = detail::LineBeyondDepth(text, kMaxJsonDepth))
    return file + ": line " + std::to_string(line) + ": expected nesting at most " + std::to_string(kMaxJsonDepth) +
           " deep, got deeper nesting";
  try {
    out = J::parse(text.begin(), text.end());
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    out = J();
    return file + ": not valid JSON: " + e.what();
  } catch (const std::exception& e) {
    out = J();
    return file + ": cannot read: " + e.what();
  }
}

// What a bad value was, for messages: its JSON text cut to about 60 characters. Containers are
// written only as far as needed, so a deep or huge value costs no more than a small one.
template <class J>
void DescribeJsonInto(const J& j, std::string& out, std::size_t limit, int depth) {
  if (out.size() > limit) return;
  if (depth > 8) {
    out += "...";
    return;
  }
  if (j.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& e : j) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      DescribeJsonInto(e, out, limit, depth + 1);
    }
    out += ']';
  } else if (j.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      out += J(it.key()).dump();
      out += ':';
      DescribeJsonInto(it.value(), out, limit, depth + 1);
    }
    out += '}';
  } else {
    out += j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

template <class J>
std::string DescribeJson(const J& j) {
  std::string s;
  DescribeJsonInto(j, s, 60, 0);
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

// A JSON number as a finite double, or nothing (not a number, or beyond double range).
template <class J>
std::optional<double> FiniteNumber(const J& j) {
  if (!j.is_number()) return std::nullopt;
  double d = j.template get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// A JSON number that fits a float (finite, at most FLT_MAX in size), or nothing.
template <class J>
std::optional<float> FiniteFloat(const J& j) {
  auto d = FiniteNumber(j);
  if (!d || std::fabs(*d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*d);
}

// A JSON integer (or a whole float) that fits an int, or nothing.
template <class J>
std::optional<int> FitInt(const J& j) {
  if (j.is_number_unsigned()) {
    auto u = j.template get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (j.is_number_integer()) {
    auto i = j.template get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (j.is_number_float()) {
    double d = j.template get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

}  // namespace nl
