// The text catalogue parser over any text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/text/TextCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)nl::game::TextCatalogue::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  return 0;
}
