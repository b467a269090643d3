// The input-script parser over any text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/scripted/InputScript.h"

// Hands the bytes to ParseInputScript as text and aborts if a script it accepts holds an entry
// with an infinite or NaN time or position; rejected input passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nl::InputScript script;
  auto err = nl::ParseInputScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", script);
  if (!err)
    for (const auto& e : script.entries)
      if (!std::isfinite(e.time) || !std::isfinite(e.position.x) || !std::isfinite(e.position.y)) std::abort();
  return 0;
}
