// The desktop has no app store: every review flow request fails at once with NotAvailable, so the game
// shows nothing. A launch (never reached) completes at once.
#pragma once

#include "engine/services/ReviewProvider.h"

namespace nl {

class DesktopReviewProvider : public ReviewProvider {
 public:
  void RequestReviewFlow(uint64_t operation) override { Complete(operation, ReviewErrorCode::NotAvailable); }
  void LaunchReviewFlow(uint64_t operation, const ReviewInfo&) override { Complete(operation, ReviewErrorCode::NoError); }
};

}  // namespace nl
