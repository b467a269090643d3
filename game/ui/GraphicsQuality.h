// The six graphics quality levels, 0 "Fastest" to 5 "Fantastic": what each switches and the objects of
// the quality dialog. Applying a level selects the renderer's preset of the same number, stores it as
// the level in effect, switches bloom on both cameras (only at 5), fog (from 2) and, when applied in
// full by the menu, the ghost's particles (from 3). Fog costs a few instructions per pixel and no pass of
// its own, so the middle level has it too: without it the house reads as a lit box at that level. The calibration applies levels without touching
// the particles. Main thread only.
#pragma once

#include <array>
#include <string_view>

namespace nl {
class Scene;
}

namespace nl::game {

struct QualityLevelInfo {
  std::string_view name;    // shown in the settings dialog, never translated
  std::string_view button;  // the quality dialog's button object
  std::string_view label;   // its label object
};

inline constexpr std::array<QualityLevelInfo, 6> kQualityLevels = {{
    {"Fastest", "ButtonFastest", "TextFastest"},
    {"Fast", "ButtonFast", "TextFast"},
    {"Simple", "ButtonSimple", "TextSimple"},
    {"Good", "ButtonGood", "TextGood"},
    {"Beautiful", "ButtonBeautiful", "TextBeautiful"},
    {"Fantastic", "ButtonFantastic", "TextFantastic"},
}};

inline constexpr int kBloomLevel = 5;  // bloom only at the top level
inline constexpr int kFogLevel = 2;    // distance fog from here on
inline constexpr int kRichLevel = 3;   // the ghost's particles from here on

enum class QualityScope { Full, Calibration };

// Applies `level` (0..5) as described above. Nothing outside 0..5.
void ApplyQualityLevel(Scene& scene, int level, QualityScope scope);

}  // namespace nl::game
