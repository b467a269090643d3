// The store's in-app review flow, on the controller object "Internal". Review() starts a timed routine
// that asks the review service for a flow, waits for it without blocking any frame, and, with a ticket,
// launches the store's dialog and waits for that too. A failed request ends quietly: nothing is shown
// and nothing is retried. Whether the store shows its dialog is the store's affair. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Routines.h"
#include "engine/services/ReviewTypes.h"

namespace nl {
class ReviewManager;
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class AppReview : public ComponentOf<AppReview> {
 public:
  static void Describe(ClassBuilder<AppReview>& b);

  std::shared_ptr<ReviewManager> _reviewManager;  // made anew by each review
  std::optional<ReviewInfo> _playReviewInfo;      // the ticket, until the launched flow is done

  void Review();
  // Whether a review routine is still waiting on the service.
  bool Reviewing() const;

 private:
  RoutineRunner::Id routine_ = 0;
};

}  // namespace nl::game
