// The in-app review flow's values: the ticket a successful flow request gives, the error codes, and an
// asynchronous operation the game waits on from a timed routine.
#pragma once

#include <cstdint>
#include <optional>

namespace nl {

enum class ReviewErrorCode { NoError, NotAvailable, PlayStoreNotFound, InternalError };

// The ticket of a successful flow request; it is spent by one launch.
struct ReviewInfo {
  uint64_t ticket = 0;
  bool operator==(const ReviewInfo&) const = default;
};

// An operation that completes later. Completed by the review service on the main thread; the game
// polls IsDone() once a frame.
class ReviewOperation {
 public:
  bool IsDone() const { return done_; }
  ReviewErrorCode Error() const { return error_; }
  const std::optional<ReviewInfo>& Info() const { return info_; }

  void Complete(ReviewErrorCode error, std::optional<ReviewInfo> info) {
    done_ = true;
    error_ = error;
    info_ = info;
  }

 private:
  bool done_ = false;
  ReviewErrorCode error_ = ReviewErrorCode::NoError;
  std::optional<ReviewInfo> info_;
};

}  // namespace nl
