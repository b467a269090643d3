// The advertising front: notifications from any thread reach the adverts on the thread that delivers
// them, in order, and only then; an advert is shown only when loaded, and once.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/services/AdvertService.h"
#include "engine/services/scripted/ScriptedAdvertProvider.h"

namespace nl {
namespace {

// The service owns the provider and the advert, and the fixture keeps references to both. The
// order of the members matters, as provider and ad are initialised from service, which in turn
// needs the scene.
struct Adverts : ::testing::Test {
  Scene scene;
  AdvertService service{scene, std::make_unique<ScriptedAdvertProvider>()};
  ScriptedAdvertProvider& provider = *service.ProviderAs<ScriptedAdvertProvider>();
  RewardedAd& ad = service.CreateRewardedAd("unit-1");
  std::vector<std::string> heard;
  std::vector<std::thread::id> threads;
  void SetUp() override {
    auto record = [this](const char* what) {
      // Each handler notes its name and the thread it ran on. The two lists have no lock, which
      // works because handlers run only inside DeliverNotices, on the test's thread.
      return [this, what] {
        heard.push_back(what);
        threads.push_back(std::this_thread::get_id());
      };
    };
    ad.onAdLoaded = record("loaded");
    ad.onAdOpening = record("opened");
    ad.onUserEarnedReward = record("reward");
    ad.onAdClosed = record("closed");
  }
};

TEST_F(Adverts, NotificationsFromAnotherThreadWaitForDeliveryOnTheDeliveringThread) {
  ad.LoadAd();
  service.DeliverNotices();
  ad.Show();
  // The count of 2 queues the reward twice, hence two entries below. The notices must be queued by
  // the time this call returns, since the next delivery expects them behind the opening notice
  // from Show.
  provider.NotifyFromAnotherThread(AdNoticeKind::EarnedReward, 2);
  provider.NotifyFromAnotherThread(AdNoticeKind::Closed);
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded"}));
  service.DeliverNotices();
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opened", "reward", "reward", "closed"}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(Adverts, AnAdvertIsShownOnlyWhenLoadedAndOnlyOnce) {
  // Showing before a load is ignored and never reaches the provider.
  ad.Show();
  EXPECT_EQ(provider.shows, 0);
  ad.LoadAd();
  EXPECT_FALSE(ad.IsLoaded());  // until the notice is delivered
  service.DeliverNotices();
  ASSERT_TRUE(ad.IsLoaded());
  ad.Show();
  service.DeliverNotices();
  EXPECT_FALSE(ad.IsLoaded());
  // Showing used up the loaded advert, so this call is dropped and the provider's count stays at
  // one.
  ad.Show();
  EXPECT_EQ(provider.shows, 1);
}

TEST_F(Adverts, ADestroyedAdvertHearsNothingMore) {
  ad.LoadAd();
  // The loaded notice is still waiting when the advert goes, so delivery has to drop it instead of
  // calling a handler on a destroyed object. The ad reference must not be used after this line.
  service.DestroyRewardedAd(ad);
  service.DeliverNotices();
  EXPECT_TRUE(heard.empty());
}

TEST_F(Adverts, InitialisationCompletesOnDelivery) {
  bool done = false;
  // The callback is kept until delivery and writes to a local by reference, so that local must
  // live until then.
  service.Initialize([&] { done = true; });
  EXPECT_FALSE(done);
  service.DeliverNotices();
  EXPECT_TRUE(done);
  EXPECT_TRUE(service.Initialized());
}

}  // namespace
}  // namespace nl
