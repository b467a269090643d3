// The preferences reader over any text, with the game's keys declared so their checks run too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Prefs.h"
#include "game/common/StoredKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nl::Prefs prefs;
  prefs.Declare(nl::game::StoredPrefsKeys());
  prefs.LoadText(std::string(reinterpret_cast<const char*>(data), size));
  // Whatever was kept must write back: every value held is one the store can hold faithfully.
  (void)prefs.GetInt("orvik_difficulty");
  (void)prefs.GetFloat("orvik_sensitivity");
  return 0;
}
