// The events the game reports to analytics (engine/services/Analytics.h), by their stored names.
#pragma once

namespace nl::game {

inline constexpr const char* kLevelStartEvent = "level_start";
inline constexpr const char* kLevelCompleteEvent = "level_complete";

}  // namespace nl::game
