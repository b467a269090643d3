// The device's advertising library behind the advertising service: the scripted one for tests, the
// desktop house advert, or a phone's real one. A provider may answer from any thread; everything it
// reports goes through AdvertNotices::Post, which the service hands to the game on the main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/services/AdvertTypes.h"

namespace nl {

class Scene;

// Where a provider reports. Post is safe from any thread.
class AdvertNotices {
 public:
  virtual ~AdvertNotices() = default;
  virtual void Post(AdNotice notice) = 0;
};

class AdvertProvider {
 public:
  virtual ~AdvertProvider() = default;

  // Called once by the service before anything else (main thread).
  virtual void Attach(Scene& scene, AdvertNotices& notices) {
    scene_ = &scene;
    notices_ = &notices;
  }
  virtual void Configure(const AdRequestConfiguration& configuration) = 0;
  // Reports Initialized when done.
  virtual void Initialize() = 0;
  // Loads an advert for `ad`; reports Loaded or FailedToLoad.
  virtual void Load(uint64_t ad, const std::string& unitId, const AdRequest& request) = 0;
  // Shows the loaded advert of `ad`; reports Opened, EarnedReward when it was watched, Closed.
  virtual void Show(uint64_t ad) = 0;
  // Once a frame on the main thread, at the start of the frame (timers, drawing).
  virtual void Frame(Scene&) {}

 protected:
  void Post(uint64_t ad, AdNoticeKind kind) {
    if (notices_) notices_->Post({ad, kind});
  }
  Scene* scene_ = nullptr;
  AdvertNotices* notices_ = nullptr;
};

}  // namespace nl
