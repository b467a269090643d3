// The desktop's advertising provider: a house advert for the game itself, made by the engine. A load
// reports Loaded after `loadSeconds`; showing it puts a full-screen card over every UI layer (the
// product's name, a count-down of `watchSeconds` and a close button). The reward is earned when the
// count-down reaches zero; closing the card ends the advert (Closed), before the end with no reward.
// Nothing is fetched from a network. Main thread; times are the game clock's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ObjectHandle.h"
#include "engine/services/AdvertProvider.h"

namespace nl {

class SceneObject;

class DesktopAdvertProvider : public AdvertProvider {
 public:
  DesktopAdvertProvider();
  ~DesktopAdvertProvider() override;

  float loadSeconds = 1;   // from a load request to Loaded
  float watchSeconds = 5;  // the count-down before the reward is earned

  // The objects of the card, for tests and input scripts.
  static constexpr const char* kCardName = "HouseAdvert";
  static constexpr const char* kCountdownName = "HouseAdvertCountdown";
  static constexpr const char* kCloseName = "HouseAdvertClose";

  void Configure(const AdRequestConfiguration&) override {}
  void Initialize() override { Post(0, AdNoticeKind::Initialized); }
  void Load(uint64_t ad, const std::string& unitId, const AdRequest& request) override;
  void Show(uint64_t ad) override;
  void Frame(Scene& scene) override;

  bool Showing() const { return showingAd_ != 0; }
  // What the count-down shows now: whole seconds left, rounded up.
  int SecondsLeft() const;
  // The close button's action (also what a tap on it does).
  void CloseCard();

 private:
  SceneObject* Card();
  void BuildCard(Scene& scene);
  void SetCardVisible(bool on);

  uint64_t loadingAd_ = 0;
  float loadStarted_ = 0;
  uint64_t showingAd_ = 0;
  float shownAt_ = 0;
  float now_ = 0;
  bool rewardEarned_ = false;
  ObjectHandle card_;
  std::shared_ptr<DesktopAdvertProvider*> self_;  // what the card's close button reaches
};

}  // namespace nl
