// The argument an event binding passes to a bound operation: nothing, a bool, an int, a float or a string.
#pragma once

#include <string>
#include <variant>

namespace nl {

using Value = std::variant<std::monostate, bool, int, float, std::string>;

enum class ValueKind { None, Bool, Int, Float, String };

inline ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }
const char* ValueKindName(ValueKind k);

}  // namespace nl
