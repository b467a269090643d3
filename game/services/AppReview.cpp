/*
 * Runs the review flow as a polled routine whose step returns true to be called again and false to
 * end. Whether waits->launch is set tells the step which of the two waits it is in. Without a
 * ReviewService, Review does nothing.
 */
#include "game/services/AppReview.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/ReviewService.h"

namespace nl::game {

void AppReview::Review() {
  Scene& scene = GetScene();
  ReviewService* service = scene.Get<ReviewService>();
  if (!service) return;
  _reviewManager = service->CreateManager();
  // The routine's own state lives outside the step, which the runner may copy between frames.
  struct Waits {
    std::shared_ptr<ReviewOperation> request, launch;
  };
  auto waits = std::make_shared<Waits>();
  waits->request = _reviewManager->RequestReviewFlow();
  routine_ = scene.Routines().Start(
      [this, waits] {
        if (!waits->launch) {
          const ReviewOperation& request = *waits->request;
          if (!request.IsDone()) return true;
          // Success needs both no error and a ticket, since the launch below dereferences it.
          if (request.Error() != ReviewErrorCode::NoError || !request.Info()) return false;
          _playReviewInfo = request.Info();
          waits->launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
        }
        if (!waits->launch->IsDone()) return true;
        // The ticket is dropped however the launch ended; its error is not read.
        _playReviewInfo.reset();
        return false;
      },
      Object().Handle());
}

bool AppReview::Reviewing() const { return routine_ != 0 && GetScene().Routines().IsRunning(routine_); }

void AppReview::Describe(ClassBuilder<AppReview>& b) { b.Operation("Review", &AppReview::Review); }

}  // namespace nl::game
