// The review front: completions from any thread are applied when delivered, once.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/services/ReviewService.h"
#include "engine/services/scripted/ScriptedReviewProvider.h"

namespace nl {
namespace {

// Completes from a thread of its own, twice.
struct ThreadedProvider : ReviewProvider {
  void RequestReviewFlow(uint64_t operation) override {
    std::thread t([this, operation] {
      Complete(operation, ReviewErrorCode::NoError, ReviewInfo{7});
      Complete(operation, ReviewErrorCode::InternalError);
    });
    t.join();
  }
  void LaunchReviewFlow(uint64_t operation, const ReviewInfo&) override { Complete(operation, ReviewErrorCode::NoError); }
};

TEST(ReviewServiceTest, ACompletionFromAnotherThreadIsAppliedOnDeliveryAndOnlyTheFirstCounts) {
  ReviewService service(std::make_unique<ThreadedProvider>());
  auto manager = service.CreateManager();
  auto request = manager->RequestReviewFlow();
  EXPECT_FALSE(request->IsDone());
  service.DeliverCompletions();
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
  EXPECT_EQ(request->Info(), ReviewInfo{7});
  EXPECT_EQ(service.Pending(), 0u);
}

TEST(ReviewServiceTest, AnOperationNobodyWaitsForAnyMoreIsDropped) {
  ReviewService service(std::make_unique<ScriptedReviewProvider>());
  service.CreateManager()->RequestReviewFlow();  // the caller lets go at once
  service.DeliverCompletions();
  EXPECT_EQ(service.Pending(), 0u);
}

}  // namespace
}  // namespace nl
