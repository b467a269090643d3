// JSON pointer paths for error messages: "/objects/12/components/Door/closed".
#pragma once

#include <string>
#include <string_view>

namespace nl {

// One reference token of a JSON pointer: '~' becomes "~0" and '/' becomes "~1".
inline std::string EscapeJsonPointer(std::string_view token) {
  std::string out;
  for (char c : token) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

}  // namespace nl
