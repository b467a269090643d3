/*
 * Offers a rewarded advert and turns a watched one into one more trap. Start creates the advert,
 * connects its callbacks and requests it if the consent choices are stored; once loaded, the watch
 * button appears. The reward callback only sets a flag, which the next Update picks up to grant
 * the trap, and granting requests the next advert. Every use of the advert checks the pointer
 * first, since it is set only when there is an AdvertService.
 */
#include "game/services/AdMobReward.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/AdvertService.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Text.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/house/TrapManager.h"
#include "game/services/ServiceEvents.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

std::string Key(std::string_view k) { return std::string(k); }

void Log(Scene& scene, const char* event) {
  if (Analytics* analytics = scene.Get<Analytics>()) analytics->LogEvent(scene, event);
}

}  // namespace

// An unknown rating falls back to Unspecified. When t is 0, n decides the consent tag: 1 gives
// True, anything else False. When t is 1 the tag is True whatever n is, and other values of t
// leave it Unspecified. So "PG", 0, 1 gives PG with True.
AdRequestConfiguration AdMobReward::ConfigurationFor(const std::string& rating, int t, int n,
                                                     const std::vector<std::string>& testDevices) {
  AdRequestConfiguration c;
  c.tagForChildDirectedTreatment = AdTag::Unspecified;
  c.testDeviceIds = testDevices;
  if (rating == "G") c.maxAdContentRating = MaxAdContentRating::G;
  else if (rating == "PG") c.maxAdContentRating = MaxAdContentRating::PG;
  else if (rating == "T") c.maxAdContentRating = MaxAdContentRating::T;
  else if (rating == "MA") c.maxAdContentRating = MaxAdContentRating::MA;
  else c.maxAdContentRating = MaxAdContentRating::Unspecified;
  if (t == 0) c.tagForUnderAgeOfConsent = n == 1 ? AdTag::True : AdTag::False;
  else if (t == 1) c.tagForUnderAgeOfConsent = AdTag::True;
  else c.tagForUnderAgeOfConsent = AdTag::Unspecified;
  return c;
}

void AdMobReward::Start() {
  Scene& scene = GetScene();
  if (AdvertService* service = scene.Get<AdvertService>()) {
    // The service creates the advert and takes it back in OnDestroy; this class only keeps a
    // pointer and must not delete it.
    rewardBasedVideo = &service->CreateRewardedAd(adUnitId);
    // The callbacks capture this, so they may run only while the component lives; OnDestroy hands
    // the advert back for that reason too.
    rewardBasedVideo->onUserEarnedReward = [this] { HandleUserEarnedReward(); };
    rewardBasedVideo->onAdLoaded = [this] { HandleRewardedAdLoaded(); };
    rewardBasedVideo->onAdOpening = [this] { Log(GetScene(), kAdShownEvent); };
    rewardBasedVideo->onAdClosed = [this] { HandleRewardedAdClosed(); };
  }
  // Comes before the request below, so a load that finishes quickly cannot have its button hidden
  // again.
  if (auto* controls = ComponentOn<GameplayControls>(scene.FindWithTag(names::kInternal))) controls->HideWatchAdButton();

  Prefs& prefs = scene.GetPrefs();
  // With either choice still missing nothing is requested here; ConfigurateAds and
  // RequestRewardBasedVideo are also operations, so they can be called once both are stored.
  if (prefs.HasKey(Key(keys::kMaxAdContentRating)) && prefs.HasKey(Key(keys::kNonPersonalisedAds))) {
    // The configuration goes in first so that the request below is already made under it.
    ConfigurateAds();
    if (AdvertService* service = scene.Get<AdvertService>()) service->Initialize([] {});
    RequestRewardBasedVideo();
  }
}

void AdMobReward::OnDestroy() {
  if (!rewardBasedVideo) return;
  if (AdvertService* service = GetScene().Get<AdvertService>()) service->DestroyRewardedAd(*rewardBasedVideo);
  // Cleared so that later calls to show or request find no advert and do nothing.
  rewardBasedVideo = nullptr;
}

void AdMobReward::ConfigurateAds() {
  Scene& scene = GetScene();
  Prefs& prefs = scene.GetPrefs();
  const AdRequestConfiguration c =
      ConfigurationFor(prefs.GetString(Key(keys::kMaxAdContentRating)), prefs.GetInt(Key(keys::kUnderAgeOfConsent)),
                       prefs.GetInt(Key(keys::kNonPersonalisedAds)), testDeviceIds);
  if (AdvertService* service = scene.Get<AdvertService>()) service->SetRequestConfiguration(c);
}

void AdMobReward::RequestRewardBasedVideo() {
  if (rewardBasedVideo) rewardBasedVideo->LoadAd(AdRequest{});
}

void AdMobReward::ShowRewardedAd() {
  if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) return;
  // Reset before showing, so the close handler judges this showing and not the one before.
  earnedThisShowing_ = false;
  rewardBasedVideo->Show();
}

void AdMobReward::HandleUserEarnedReward() {
  // The two flags end at different times: rewarded lasts until GrantTrap has run,
  // earnedThisShowing_ only until the advert closes.
  rewarded = true;
  earnedThisShowing_ = true;
}

void AdMobReward::HandleRewardedAdLoaded() {
  if (auto* controls = ComponentOn<GameplayControls>(GetScene().FindWithTag(names::kInternal)))
    controls->ShowWatchAdButton();
}

void AdMobReward::HandleRewardedAdClosed() {
  // Relies on the reward callback coming before the close one; in the other order the showing is
  // logged as closed early, though the trap is still granted.
  if (!earnedThisShowing_) Log(GetScene(), kAdClosedEarlyEvent);
  earnedThisShowing_ = false;
}

void AdMobReward::Update() {
  if (rewarded) GrantTrap();
}

void AdMobReward::GrantTrap() {
  Scene& scene = GetScene();
  // The stored count is read afresh, so a trap picked up or set meanwhile is never lost.
  Prefs& prefs = scene.GetPrefs();
  const std::string key = Key(keys::kTrapCount);
  const int count = prefs.GetInt(key) + 1;
  // Has to be written before SetTrapCount below, which reloads the count: a stored 2 becomes 3
  // here and is then read back as 3.
  prefs.SetInt(key, count);
  if (SceneObject* label = scene.Find("TextTrapCount"))
    if (Text* t = label->GetComponent<Text>()) t->SetText(std::to_string(count));
  // Cleared in the same call, so one reward is not granted again in the next frame.
  rewarded = false;
  // The trap manager reloads the count and carries one more trap, as when the trap item is picked up.
  if (TrapManager* traps = ComponentOn<TrapManager>(scene.FindWithTag(names::kInternal))) {
    traps->SetTrapCount();
    traps->AddTrap();
  }
  Log(scene, kAdRewardedEvent);
  RequestRewardBasedVideo();
}

void AdMobReward::Describe(ClassBuilder<AdMobReward>& b) {
  b.Field("adUnitId", &AdMobReward::adUnitId)
      .Field("testDeviceIds", &AdMobReward::testDeviceIds)
      .Field("rewarded", &AdMobReward::rewarded);
  b.Operation("ConfigurateAds", &AdMobReward::ConfigurateAds)
      .Operation("RequestRewardBasedVideo", &AdMobReward::RequestRewardBasedVideo)
      .Operation("ShowRewardedAd", &AdMobReward::ShowRewardedAd);
}

}  // namespace nl::game
