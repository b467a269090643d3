// The store review at the menu's start on every fifth run, its routine over the review service, and
// the rate dialog.
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/desktop/DesktopReviewProvider.h"
#include "game/services/AppReview.h"
#include "game/ui/MenuManager.h"
#include "tests/game/services/ServicesFixture.h"

namespace nl::test {
namespace {

using game::AppReview;
using game::MenuManager;

// Seeds the number of runs played, boots the house and counts what the scripted review service is
// asked to do. A due run requests a review flow from the menu's start, waits over frames for the
// ticket and launches it; a failure ends the routine without a launch. The rate dialog is a
// separate path that stores only a Yes.
class Review : public ServicesFixture {
 protected:
  AppReview& App() { return Get<AppReview>("Internal"); }
  void LaunchAfterRuns(int played) {
    Launch([played](Prefs& p) { p.SetInt("orvik_playClicked", played); });
  }
};

TEST_F(Review, OnlyEveryFifthRunAsksAtTheMenusStart) {
  struct Case {
    int played;
    int requests;
  };
  // Zero divides by five as well but must not ask; 4 and 7 lie on either side of a due run.
  for (Case c : {Case{0, 0}, {4, 0}, {5, 1}, {7, 0}, {10, 1}}) {
    Forget();
    LaunchAfterRuns(c.played);
    Frames(5);
    EXPECT_EQ(Reviews().flowRequests, c.requests) << c.played;
    EXPECT_EQ(Reviews().launches, c.requests) << c.played;  // a ticket is launched at once
  }
}

TEST_F(Review, ASlowServiceIsAwaitedWithoutHoldingFramesBack) {
  LaunchAfterRuns(5);
  // Set between the boot and the first frame, because that frame already makes the request.
  Reviews().outcome = ScriptedReviewProvider::Outcome::Slow;
  Reviews().slowFrames = 40;
  Frames(1);
  ASSERT_EQ(Reviews().flowRequests, 1);
  const float start = GetScene().GetClock().Now();
  // These bring the wait to about 21 of the 40 slow frames, so no ticket yet; the 30 further down
  // take it past 40.
  Frames(20);
  EXPECT_GT(GetScene().GetClock().Now() - start, 0.3f);  // frames go on meanwhile
  EXPECT_TRUE(App().Reviewing());
  EXPECT_EQ(Reviews().launches, 0);
  Frames(30);
  EXPECT_EQ(Reviews().launches, 1);
  Frames(2);
  EXPECT_FALSE(App().Reviewing());
  EXPECT_FALSE(App()._playReviewInfo);  // spent by the launch
}

TEST_F(Review, AFailedFlowRequestShowsNothingAndEndsTheRoutine) {
  struct Case {
    const char* what;
    bool desktop;
  };
  for (Case c : {Case{"scripted error", false}, {"desktop", true}}) {
    Forget();
    LaunchAfterRuns(10);
    ReviewService& service = *GetScene().Get<ReviewService>();
    if (c.desktop) service.SetProvider(std::make_unique<DesktopReviewProvider>());
    else Reviews().outcome = ScriptedReviewProvider::Outcome::Fails;
    Frames(3);
    EXPECT_FALSE(App().Reviewing()) << c.what;
    EXPECT_FALSE(App()._playReviewInfo) << c.what;
    EXPECT_EQ(service.Pending(), 0u) << c.what;  // nothing launched, nothing waiting
    // After the swap the service no longer holds the scripted provider, so its counters are read
    // only in the other case.
    if (!c.desktop) {
      EXPECT_EQ(Reviews().flowRequests, 1);
      EXPECT_EQ(Reviews().launches, 0);
    }
  }
}

TEST_F(Review, AgreeingToRateIsStoredEvenWhenTheStorePageCannotBeOpened) {
  Launch();
  // Makes opening the page fail, to show that the stored answer does not depend on it.
  GetScene().Get<NullPlatform>()->SetOpenUrlResult(false);
  Frames(2);
  Tap("ButtonRate");
  EXPECT_TRUE(Shown("DialogRate"));
  EXPECT_TRUE(Shown("TextRate"));
  EXPECT_TRUE(Get<MenuManager>("Internal").rateDialogActive);
  Tap("ButtonRateYes");
  EXPECT_EQ(Stored().GetInt("orvik_rated"), 1);
  EXPECT_FALSE(Shown("DialogRate"));
  EXPECT_FALSE(Get<MenuManager>("Internal").rateDialogActive);
}

TEST_F(Review, NoLeavesTheRatingUnstored) {
  Launch();
  Frames(2);
  Tap("ButtonRate");
  Tap("ButtonRateNo");
  EXPECT_FALSE(Shown("DialogRate"));
  EXPECT_FALSE(Stored().HasKey("orvik_rated"));
}

}  // namespace
}  // namespace nl::test
