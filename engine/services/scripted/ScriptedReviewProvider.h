// The review provider for tests and headless runs: counts the flow requests and launches, and answers
// as scripted: a ticket at once, an error at once, or a ticket after `slowFrames` frames.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/services/ReviewProvider.h"

namespace nl {

class ScriptedReviewProvider : public ReviewProvider {
 public:
  enum class Outcome { Succeeds, Fails, Slow };
  Outcome outcome = Outcome::Succeeds;
  int slowFrames = 30;
  ReviewErrorCode failure = ReviewErrorCode::NotAvailable;

  int flowRequests = 0;
  int launches = 0;
  std::vector<ReviewInfo> launchedWith;

  void RequestReviewFlow(uint64_t operation) override;
  void LaunchReviewFlow(uint64_t operation, const ReviewInfo& info) override;
  void Frame(Scene&) override;

 private:
  struct Waiting {
    uint64_t operation;
    int framesLeft;
  };
  std::vector<Waiting> waiting_;
  uint64_t nextTicket_ = 1;
};

}  // namespace nl
