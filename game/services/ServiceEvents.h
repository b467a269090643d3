// The analytics events of the game's services. The age gate reports the band only, never the year.
#pragma once

namespace nl::game {

inline constexpr const char* kAdShownEvent = "ad_shown";
inline constexpr const char* kAdRewardedEvent = "ad_rewarded";
inline constexpr const char* kAdClosedEarlyEvent = "ad_closed_early";
inline constexpr const char* kWheelPrizeEvent = "wheel_prize";
inline constexpr const char* kAgeBandEvent = "age_band";

}  // namespace nl::game
