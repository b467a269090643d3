// The rewarded advert, on the controller object "Internal": one advert object of the advertising
// service, loaded once the player's advert answers are stored (both "orvik_max_ad_content_rating" and
// "orvik_npa"; until then nothing is configured or requested for the whole launch). A loaded advert
// shows the trap-advert button; a reward earned sets `rewarded`, and the next frame adds one trap to the
// stored count (any number of reward notifications before that frame grant one trap) and loads the
// next advert. The service hands its notifications over on the main thread. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/AdvertTypes.h"

namespace nl {
class RewardedAd;
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class AdMobReward : public ComponentOf<AdMobReward> {
 public:
  static void Describe(ClassBuilder<AdMobReward>& b);

  // Settings of the level: the rewarded advert's unit and the devices that get test adverts.
  std::string adUnitId;
  std::vector<std::string> testDeviceIds;

  RewardedAd* rewardBasedVideo = nullptr;  // the service's advert object, made at the first frame
  bool rewarded = false;                   // a reward was reported; the next frame grants it

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ConfigurateAds();
  void RequestRewardBasedVideo();
  void ShowRewardedAd();
  void HandleUserEarnedReward();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdClosed();

  // The request configuration for the stored answers: the rating text ("G", "PG", "T", "MA"; anything
  // else is unspecified) and the under-age tag from t and n (missing keys read 0).
  static AdRequestConfiguration ConfigurationFor(const std::string& rating, int underAgeTag, int nonPersonalised,
                                                 const std::vector<std::string>& testDevices);

 private:
  void GrantTrap();
  bool earnedThisShowing_ = false;  // for telling an advert closed early from one watched to the end
};

}  // namespace nl::game
