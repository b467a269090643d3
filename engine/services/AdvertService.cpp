/*
 * Carries rewarded advert requests from the game to a provider and brings the answers back as
 * callbacks. Requests go down by advert id; answers enter a queue through Post, from whichever
 * thread the provider uses. OnPollInput empties that queue and runs the game's callbacks. The
 * mutex guards only the queue, so everything except Post belongs on the main thread.
 */
#include "engine/services/AdvertService.h"

#include <algorithm>
#include <utility>

namespace nl {

const char* ToString(AdNoticeKind kind) {
  switch (kind) {
    case AdNoticeKind::Initialized: return "initialized";
    case AdNoticeKind::Loaded: return "loaded";
    case AdNoticeKind::FailedToLoad: return "failed to load";
    case AdNoticeKind::Opened: return "opened";
    case AdNoticeKind::EarnedReward: return "earned reward";
    case AdNoticeKind::Closed: return "closed";
  }
  return "?";
}

const char* ToString(MaxAdContentRating rating) {
  switch (rating) {
    case MaxAdContentRating::Unspecified: return "unspecified";
    case MaxAdContentRating::G: return "G";
    case MaxAdContentRating::PG: return "PG";
    case MaxAdContentRating::T: return "T";
    case MaxAdContentRating::MA: return "MA";
  }
  return "?";
}

void RewardedAd::LoadAd(const AdRequest& request) { service_.Load(*this, request); }

void RewardedAd::Show() {
  // Does nothing until a Loaded notice has been delivered; once Opened arrives, a new load is
  // needed.
  if (loaded_) service_.Show(*this);
}

// Updates loaded_ before calling out, so a game may call Show straight from onAdLoaded.
void RewardedAd::Deliver(AdNoticeKind kind) {
  auto call = [](const std::function<void()>& f) {
    if (f) f();
  };
  switch (kind) {
    case AdNoticeKind::Loaded: loaded_ = true; call(onAdLoaded); break;
    case AdNoticeKind::FailedToLoad: loaded_ = false; call(onAdFailedToLoad); break;
    case AdNoticeKind::Opened: loaded_ = false; call(onAdOpening); break;  // an advert is shown once
    case AdNoticeKind::EarnedReward: call(onUserEarnedReward); break;
    case AdNoticeKind::Closed: call(onAdClosed); break;
    case AdNoticeKind::Initialized: break;
  }
}

AdvertService::AdvertService(Scene& scene, std::unique_ptr<AdvertProvider> provider) : scene_(scene) {
  SetProvider(std::move(provider));
}

AdvertService::~AdvertService() = default;

void AdvertService::SetProvider(std::unique_ptr<AdvertProvider> provider) {
  {
    std::lock_guard lock(mutex_);
    // Notices already queued by the earlier provider must not reach the game as if the new one had
    // sent them.
    queue_.clear();
  }
  provider_ = std::move(provider);
  // The provider must not be null: it is used here at once and by later calls without a check.
  provider_->Attach(scene_, *this);
}

RewardedAd& AdvertService::CreateRewardedAd(std::string unitId) {
  // Each ad is allocated separately, so the returned reference survives growth of the list and
  // ends only with DestroyRewardedAd or the service.
  ads_.push_back(std::make_unique<RewardedAd>(*this, nextAd_++, std::move(unitId)));
  return *ads_.back();
}

void AdvertService::DestroyRewardedAd(RewardedAd& ad) {
  std::erase_if(ads_, [&](const std::unique_ptr<RewardedAd>& a) { return a.get() == &ad; });
}

void AdvertService::SetRequestConfiguration(const AdRequestConfiguration& configuration) {
  configuration_ = configuration;
  provider_->Configure(configuration);
}

void AdvertService::Initialize(std::function<void()> onComplete) {
  // One callback is held, so a second call before completion replaces the first.
  onInitialized_ = std::move(onComplete);
  provider_->Initialize();
}

void AdvertService::Load(RewardedAd& ad, const AdRequest& request) { provider_->Load(ad.Id(), ad.UnitId(), request); }

void AdvertService::Show(RewardedAd& ad) { provider_->Show(ad.Id()); }

void AdvertService::Post(AdNotice notice) {
  std::lock_guard lock(mutex_);
  queue_.push_back(notice);
}

void AdvertService::DeliverNotices() {
  std::vector<AdNotice> notices;
  {
    std::lock_guard lock(mutex_);
    // Swapping lets callbacks run without the lock. A notice posted by a callback can then enter
    // the queue, and waits for the next delivery.
    notices.swap(queue_);
  }
  for (const AdNotice& n : notices) {
    if (n.kind == AdNoticeKind::Initialized) {
      initialized_ = true;
      // The member is emptied before the call, so the callback runs once and may itself call
      // Initialize again.
      if (auto done = std::exchange(onInitialized_, nullptr)) done();
      continue;
    }
    // An advert destroyed meanwhile has nobody left to tell.
    for (auto& ad : ads_)
      if (ad->Id() == n.ad) {
        ad->Deliver(n.kind);
        // Leaving at once matters: a callback may create an ad, which can move the list's storage
        // and invalidate this loop.
        break;
      }
  }
}

void AdvertService::OnPollInput(Scene& scene) {
  // The provider goes first, so notices it posts during Frame are delivered in the same frame.
  provider_->Frame(scene);
  DeliverNotices();
}

void AdvertService::OnShutdown(Scene&) {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace nl
