// The rewarded advert with the scripted provider: nothing before both consent keys exist, the request
// configuration, one trap per frame of rewards, notifications from another thread, an advert closed
// early; and the desktop's house advert with its count-down.
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/desktop/DesktopAdvertProvider.h"
#include "game/services/AdMobReward.h"
#include "game/ui/GameplayControls.h"
#include "tests/game/services/ServicesFixture.h"

namespace nl::test {
namespace {

using game::AdMobReward;

// Drives the advert through the scripted provider: a launch with stored preferences, taps through
// the dialog, then a notice such as a reward or a close. Notices act on the game only once frames
// run, so each test steps frames before it reads the stored trap count, the events and the
// provider's counters.
class Advert : public ServicesFixture {
 protected:
  AdMobReward& Reward() { return Get<AdMobReward>("Internal"); }
  // A launch with both answers stored and `traps` in stock; the advert is loaded after two frames.
  void LaunchWithConsent(int traps = 0) {
    Launch([traps](Prefs& p) {
      p.SetString("orvik_max_ad_content_rating", "T");
      p.SetInt("orvik_npa", 0);
      p.SetInt("orvik_trapCount", traps);
    });
    // The first frame sends the load request and the second shows the button, so a tap on it is
    // possible from here on.
    Frames(2);
  }
  void WatchToTheEnd() {
    Tap("ButtonTrapAd");
    Tap("ButtonWatchAdYes");
    Ads().EarnReward();
    Ads().Close();
    Frames(2);
  }
};

TEST_F(Advert, EitherConsentKeyMissingMeansNoButtonAndNoRequestThisLaunch) {
  struct Case {
    const char* what;
    bool rating, npa;
  };
  // The cases cover no key, the rating alone and the second answer alone; one stored answer must
  // count as little as none.
  for (Case c : {Case{"neither", false, false}, {"rating only", true, false}, {"npa only", false, true}}) {
    Forget();
    Launch([c](Prefs& p) {
      if (c.rating) p.SetString("orvik_max_ad_content_rating", "MA");
      if (c.npa) p.SetInt("orvik_npa", 1);
    });
    // With both answers stored the button is up after two frames, so thirty rule out an advert
    // that is merely late.
    Frames(30);
    EXPECT_TRUE(Ads().configurations.empty()) << c.what;
    EXPECT_EQ(Ads().initializations, 0) << c.what;
    EXPECT_EQ(Ads().loadRequests, 0) << c.what;
    EXPECT_FALSE(Shown("ButtonTrapAd")) << c.what;
    // The handler is called directly because a hidden button cannot be tapped; even this way in
    // must show nothing.
    Get<game::GameplayControls>("Internal").OnClickPrize();
    Frames(2);
    EXPECT_EQ(Ads().shows, 0) << c.what;
  }
}

TEST_F(Advert, TheStoredAnswersBecomeTheRequestConfiguration) {
  struct Case {
    const char* rating;
    int t, n;
    MaxAdContentRating max;
    AdTag underAge;
  };
  const std::vector<std::string> devices = {"device-a"};
  // The rating must match exactly: "MA" is recognised, while "ma" and "R" give Unspecified. For
  // the age tag, t of 1 gives True, t of 0 leaves it to n (0 False, 1 True), and t of 2 or -1
  // gives Unspecified even when n is 1.
  for (Case c : {Case{"G", 0, 0, MaxAdContentRating::G, AdTag::False},
                 {"PG", 0, 1, MaxAdContentRating::PG, AdTag::True},
                 {"T", 1, 0, MaxAdContentRating::T, AdTag::True},
                 {"MA", 2, 1, MaxAdContentRating::MA, AdTag::Unspecified},
                 {"ma", 0, 0, MaxAdContentRating::Unspecified, AdTag::False},
                 {"", 0, 0, MaxAdContentRating::Unspecified, AdTag::False},
                 {"R", -1, 1, MaxAdContentRating::Unspecified, AdTag::Unspecified}}) {
    AdRequestConfiguration got = AdMobReward::ConfigurationFor(c.rating, c.t, c.n, devices);
    EXPECT_EQ(got.maxAdContentRating, c.max) << c.rating;
    EXPECT_EQ(got.tagForUnderAgeOfConsent, c.underAge) << c.rating << " t " << c.t << " n " << c.n;
    EXPECT_EQ(got.tagForChildDirectedTreatment, AdTag::Unspecified);
    EXPECT_EQ(got.testDeviceIds, devices);
  }
}

TEST_F(Advert, ALaunchWithBothAnswersConfiguresInitialisesLoadsAndOffersTheButton) {
  Launch([](Prefs& p) {
    p.SetString("orvik_max_ad_content_rating", "PG");
    p.SetInt("orvik_npa", 1);
    p.SetInt("orvik_tag_for_under_age_of_consent", 1);
  });
  Frames(1);
  // An assertion that stops the test, since the next lines read element 0.
  ASSERT_EQ(Ads().configurations.size(), 1u);
  EXPECT_EQ(Ads().configurations[0].maxAdContentRating, MaxAdContentRating::PG);
  EXPECT_EQ(Ads().configurations[0].tagForUnderAgeOfConsent, AdTag::True);
  EXPECT_EQ(Ads().initializations, 1);
  EXPECT_EQ(Ads().loadRequests, 1);
  EXPECT_EQ(Ads().loadedUnitIds, std::vector<std::string>{"house-rewarded-trap"});  // the level's setting
  EXPECT_FALSE(Shown("ButtonTrapAd"));  // until the service says it has loaded
  Frames(1);
  EXPECT_TRUE(Shown("ButtonTrapAd"));
  EXPECT_TRUE(Shown("TextTrapTitleAd"));
}

TEST_F(Advert, WatchingToTheEndAddsOneTrapAndLoadsTheNextAdvert) {
  LaunchWithConsent(2);
  Tap("ButtonTrapAd");
  EXPECT_TRUE(Shown("DialogWatchAd"));
  EXPECT_TRUE(Shown("TextWatchAd"));
  Tap("ButtonWatchAdYes");
  EXPECT_FALSE(Shown("DialogWatchAd"));
  EXPECT_EQ(Ads().shows, 1);
  // The reward has to come before the close: a close with no reward before it is counted as closed
  // early.
  Ads().EarnReward();
  Ads().Close();
  Frames(2);
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 3);
  EXPECT_EQ(TextOf("TextTrapCount"), "3");
  // The flag is down again once the reward has been handled, so later frames do not grant it a
  // second time.
  EXPECT_FALSE(Reward().rewarded);
  // One request came from the launch and one followed the reward.
  EXPECT_EQ(Ads().loadRequests, 2);
  EXPECT_EQ(Events().CountOf("ad_shown"), 1u);
  EXPECT_EQ(Events().CountOf("ad_rewarded"), 1u);
  EXPECT_EQ(Events().CountOf("ad_closed_early"), 0u);
}

TEST_F(Advert, NoButtonPressesTheDialogAway) {
  LaunchWithConsent();
  Tap("ButtonTrapAd");
  Tap("ButtonWatchAdNo");
  EXPECT_FALSE(Shown("DialogWatchAd"));
  EXPECT_EQ(Ads().shows, 0);
}

TEST_F(Advert, ARewardWithoutTheTrapCountLabelStillAddsExactlyOne) {
  LaunchWithConsent(4);
  // With the label gone the grant has no text to update, yet the stored count must still go from 4
  // to 5.
  GetScene().Destroy(Obj("TextTrapCount"));
  Frames(1);
  ASSERT_EQ(GetScene().Find("TextTrapCount"), nullptr);
  Tap("ButtonTrapAd");
  Tap("ButtonWatchAdYes");
  Ads().EarnReward();
  Frames(2);
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 5);
}

TEST_F(Advert, RewardsReportedBeforeOneFrameGrantOneTrap) {
  LaunchWithConsent();
  Tap("ButtonTrapAd");
  Tap("ButtonWatchAdYes");
  // Two reward notices arrive with no frame between them.
  Ads().Notify(AdNoticeKind::EarnedReward, 2);
  Frames(1);
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 1);
  // Further frames show that the second notice was not merely held back for a later grant.
  Frames(3);
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 1);
  EXPECT_EQ(Ads().loadRequests, 2);
}

TEST_F(Advert, ARewardFromAnotherThreadIsGrantedOnTheMainThreadInAFrame) {
  LaunchWithConsent();
  Tap("ButtonTrapAd");
  Tap("ButtonWatchAdYes");
  Ads().NotifyFromAnotherThread(AdNoticeKind::EarnedReward);
  // The provider's thread has ended; the game has not been touched from it.
  EXPECT_FALSE(Reward().rewarded);
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 0);
  // A single frame is enough to pick up the notice and turn the count from 0 to 1.
  Frames(1);
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 1);
}

TEST_F(Advert, ClosingEarlyGrantsNothingAndRequestsNothing) {
  LaunchWithConsent(1);
  Tap("ButtonTrapAd");
  Tap("ButtonWatchAdYes");
  Ads().Close();
  Frames(5);
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 1);
  // Still the launch's own request: the next advert is asked for after a reward, not after an
  // early close.
  EXPECT_EQ(Ads().loadRequests, 1);
  EXPECT_EQ(Events().CountOf("ad_closed_early"), 1u);
  EXPECT_EQ(Events().CountOf("ad_rewarded"), 0u);
  Get<game::GameplayControls>("Internal").OnClickPrize();  // the advert was spent: nothing to show
  Frames(2);
  EXPECT_EQ(Ads().shows, 1);
}

TEST_F(Advert, AFailedLoadLeavesTheButtonHidden) {
  Launch([](Prefs& p) {
    p.SetString("orvik_max_ad_content_rating", "T");
    p.SetInt("orvik_npa", 0);
  });
  // Must be set before frames run, as the load would otherwise succeed and show the button by the
  // second frame.
  Ads().loadOutcome = ScriptedAdvertProvider::LoadOutcome::Fails;
  Frames(10);
  // Ten frames after the failure there is still one request, so a failed load is not retried at
  // once.
  EXPECT_EQ(Ads().loadRequests, 1);
  EXPECT_FALSE(Shown("ButtonTrapAd"));
}

class HouseAdvert : public Advert {
 protected:
  // Not owned: the advert service holds the provider, so this is valid only while the service
  // keeps it. It stays null until LaunchDesktop runs.
  DesktopAdvertProvider* desktop = nullptr;
  void LaunchDesktop() {
    Launch([](Prefs& p) {
      p.SetString("orvik_max_ad_content_rating", "MA");
      p.SetInt("orvik_npa", 1);
    });
    auto provider = std::make_unique<DesktopAdvertProvider>();
    // Taken before the move below, which leaves the unique_ptr empty.
    desktop = provider.get();
    GetScene().Get<AdvertService>()->SetProvider(std::move(provider));
  }
  // Needs LaunchDesktop first; ends with the advert on screen and its count-down just begun.
  void Open() {
    Seconds(1.2f);  // the house advert loads in a second
    ASSERT_TRUE(Shown("ButtonTrapAd"));
    Tap("ButtonTrapAd");
    Tap("ButtonWatchAdYes");
    ASSERT_TRUE(desktop->Showing());
  }
};

TEST_F(HouseAdvert, CountsDownAndRewardsOnlyWhenWatchedToTheEnd) {
  LaunchDesktop();
  Open();
  EXPECT_EQ(TextOf(DesktopAdvertProvider::kCountdownName), "5");
  Seconds(2);
  EXPECT_EQ(TextOf(DesktopAdvertProvider::kCountdownName), "3");
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 0);
  // 2 + 3.2 seconds is just past the five of the count-down, so the trap is granted while the card
  // is still up, before the close button is tapped.
  Seconds(3.2f);
  EXPECT_EQ(TextOf(DesktopAdvertProvider::kCountdownName), "0");
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 1);
  Tap(DesktopAdvertProvider::kCloseName);
  EXPECT_FALSE(desktop->Showing());
  EXPECT_FALSE(Obj(DesktopAdvertProvider::kCardName).ActiveInHierarchy());
  EXPECT_EQ(Events().CountOf("ad_closed_early"), 0u);
}

TEST_F(HouseAdvert, ClosingBeforeTheEndEarnsNothing) {
  LaunchDesktop();
  Open();
  Seconds(2);
  Tap(DesktopAdvertProvider::kCloseName);
  // 2 + 6 seconds goes well past the full count-down, so a timer left running after the close
  // would show up as a trap here.
  Seconds(6);
  EXPECT_FALSE(desktop->Showing());
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 0);
  EXPECT_EQ(Events().CountOf("ad_closed_early"), 1u);
}

}  // namespace
}  // namespace nl::test
