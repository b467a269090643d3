// One rewarded-advert object of the advertising service, made for an advert unit identifier and reused
// for every load. Its callbacks run on the main thread at the start of a frame, never inside the
// provider's call or on its thread. Owned by the AdvertService; lives as long as the scene unless the
// game destroys it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/AdvertTypes.h"

namespace nl {

class AdvertService;

class RewardedAd {
 public:
  RewardedAd(AdvertService& service, uint64_t id, std::string unitId)
      : service_(service), id_(id), unitId_(std::move(unitId)) {}

  uint64_t Id() const { return id_; }
  const std::string& UnitId() const { return unitId_; }

  void LoadAd(const AdRequest& request = {});
  bool IsLoaded() const { return loaded_; }
  // Shows the loaded advert; does nothing when none is loaded.
  void Show();

  std::function<void()> onAdLoaded;
  std::function<void()> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onUserEarnedReward;
  std::function<void()> onAdClosed;

  // The service, on the main thread.
  void Deliver(AdNoticeKind kind);

 private:
  AdvertService& service_;
  uint64_t id_;
  std::string unitId_;
  bool loaded_ = false;
};

}  // namespace nl
