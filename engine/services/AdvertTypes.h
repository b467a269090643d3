// What the game tells the advertising service about its requests, and the notifications the service
// sends back. Plain values, shared by the service front and its providers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nl {

// The highest content rating of adverts shown to this user.
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };
// A yes/no tag the request may carry, or leave to the service's default.
enum class AdTag { Unspecified, False, True };

// The global request configuration, applied before the service is initialised.
struct AdRequestConfiguration {
  AdTag tagForChildDirectedTreatment = AdTag::Unspecified;
  AdTag tagForUnderAgeOfConsent = AdTag::Unspecified;
  MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
  std::vector<std::string> testDeviceIds;
  bool operator==(const AdRequestConfiguration&) const = default;
};

// One advert request. The game sends the default request, with no extra parameters.
struct AdRequest {
  bool operator==(const AdRequest&) const = default;
};

enum class AdNoticeKind { Initialized, Loaded, FailedToLoad, Opened, EarnedReward, Closed };

// A notification from the provider. `ad` is the rewarded advert it concerns (0 for Initialized).
struct AdNotice {
  uint64_t ad = 0;
  AdNoticeKind kind = AdNoticeKind::Loaded;
};

const char* ToString(AdNoticeKind kind);
const char* ToString(MaxAdContentRating rating);

}  // namespace nl
