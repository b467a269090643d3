#include "engine/render/Quality.h"

#include <algorithm>

namespace nl {

namespace {
// Low levels are for weak phones: fewer pixels first, then fewer lamps and particles.
const QualityPreset kPresets[kQualityLevelCount] = {
    {"Fastest", 0.5f, 0, 0, false, 0.2f, 3, 2},
    {"Fast", 0.65f, 0, 0, false, 0.4f, 2, 4},
    {"Simple", 0.8f, 0, 1024, false, 0.6f, 1, 4},
    {"Good", 1.0f, 2, 1024, false, 0.8f, 1, 6},
    {"Beautiful", 1.0f, 4, 2048, true, 0.9f, 0, 8},
    {"Fantastic", 1.0f, 4, 2048, true, 1.0f, 0, 8},
};
}  // namespace

const QualityPreset& QualityPresetFor(int level) {
  return kPresets[std::clamp(level, 0, kQualityLevelCount - 1)];
}

const char* QualityName(int level) {
  return level >= 0 && level < kQualityLevelCount ? kPresets[level].name : "";
}

}  // namespace nl
