// The rewarded-advert service front, as the game sees it: create a rewarded advert for a unit
// identifier, set the global request configuration, initialise, load and show. A provider does the
// work (ScriptedAdvertProvider in tests and headless runs, DesktopAdvertProvider's house advert on the
// desktop, a phone's library elsewhere). Whatever thread a provider reports from, its notifications
// are queued and handed to the adverts' callbacks on the main thread at the start of the next frame
// (OnPollInput), so game code never runs on a provider's thread. No network is contacted here.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/services/AdvertProvider.h"
#include "engine/services/RewardedAd.h"

namespace nl {

class AdvertService : public Subsystem, public AdvertNotices {
 public:
  AdvertService(Scene& scene, std::unique_ptr<AdvertProvider> provider);
  ~AdvertService() override;

  // Replaces the provider (tests); adverts already made stay, their pending notices are dropped.
  void SetProvider(std::unique_ptr<AdvertProvider> provider);
  AdvertProvider& Provider() { return *provider_; }
  template <class T>
  T* ProviderAs() {
    return dynamic_cast<T*>(provider_.get());
  }

  // The advert object for `unitId`; owned here, valid until DestroyRewardedAd or the scene ends.
  RewardedAd& CreateRewardedAd(std::string unitId);
  void DestroyRewardedAd(RewardedAd& ad);

  void SetRequestConfiguration(const AdRequestConfiguration& configuration);
  const std::optional<AdRequestConfiguration>& RequestConfiguration() const { return configuration_; }
  // `onComplete` runs on the main thread once the provider reports it is ready.
  void Initialize(std::function<void()> onComplete);
  bool Initialized() const { return initialized_; }

  // From the adverts.
  void Load(RewardedAd& ad, const AdRequest& request);
  void Show(RewardedAd& ad);

  // AdvertNotices: any thread.
  void Post(AdNotice notice) override;
  // Hands queued notices to the adverts (main thread); the frame loop calls it through OnPollInput.
  void DeliverNotices();

  void OnPollInput(Scene& scene) override;
  void OnShutdown(Scene& scene) override;

 private:
  Scene& scene_;
  std::unique_ptr<AdvertProvider> provider_;
  std::vector<std::unique_ptr<RewardedAd>> ads_;
  uint64_t nextAd_ = 1;
  std::optional<AdRequestConfiguration> configuration_;
  std::function<void()> onInitialized_;
  bool initialized_ = false;

  std::mutex mutex_;
  std::vector<AdNotice> queue_;  // guarded by mutex_
};

}  // namespace nl
