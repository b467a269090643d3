// The store's review library behind the review service: a scripted one for tests, the desktop one (no
// store: every flow request fails at once) or a phone's. A provider may complete from any thread; it
// reports through ReviewCompletions::Complete, which the service applies on the main thread.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/services/ReviewTypes.h"

namespace nl {

class Scene;

class ReviewCompletions {
 public:
  virtual ~ReviewCompletions() = default;
  // Any thread.
  virtual void Complete(uint64_t operation, ReviewErrorCode error, std::optional<ReviewInfo> info) = 0;
};

class ReviewProvider {
 public:
  virtual ~ReviewProvider() = default;
  virtual void Attach(ReviewCompletions& completions) { completions_ = &completions; }
  // Completes `operation` with a ticket or an error.
  virtual void RequestReviewFlow(uint64_t operation) = 0;
  // Completes `operation` once the store's dialog is done; its result is not examined.
  virtual void LaunchReviewFlow(uint64_t operation, const ReviewInfo& info) = 0;
  // Once a frame on the main thread.
  virtual void Frame(Scene&) {}

 protected:
  void Complete(uint64_t operation, ReviewErrorCode error, std::optional<ReviewInfo> info = std::nullopt) {
    if (completions_) completions_->Complete(operation, error, info);
  }
  ReviewCompletions* completions_ = nullptr;
};

}  // namespace nl
