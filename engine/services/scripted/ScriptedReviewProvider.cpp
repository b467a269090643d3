/*
 * Answers each flow request as the outcome field says, inside the call or, for Slow, from a later
 * Frame; both paths draw tickets from one counter.
 */
#include "engine/services/scripted/ScriptedReviewProvider.h"

namespace nl {

void ScriptedReviewProvider::RequestReviewFlow(uint64_t operation) {
  ++flowRequests;
  switch (outcome) {
    case Outcome::Succeeds: Complete(operation, ReviewErrorCode::NoError, ReviewInfo{nextTicket_++}); break;
    case Outcome::Fails: Complete(operation, failure); break;
    case Outcome::Slow: waiting_.push_back({operation, slowFrames}); break;
  }
}

void ScriptedReviewProvider::LaunchReviewFlow(uint64_t operation, const ReviewInfo& info) {
  ++launches;
  launchedWith.push_back(info);
  Complete(operation, ReviewErrorCode::NoError);
}

void ScriptedReviewProvider::Frame(Scene&) {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    // With slowFrames 30 the ticket comes on the 30th Frame; 1 and 0 both give it on the first.
    if (--it->framesLeft > 0) {
      ++it;
      continue;
    }
    Complete(it->operation, ReviewErrorCode::NoError, ReviewInfo{nextTicket_++});
    it = waiting_.erase(it);
  }
}

}  // namespace nl
