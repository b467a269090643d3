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
  auto request = _reviewManager->RequestReviewFlow();
  std::shared_ptr<ReviewOperation> launch;
  routine_ = scene.Routines().Start(
      [this, request, launch]() mutable {
        if (!launch) {
          if (!request->IsDone()) return true;
          if (request->Error() != ReviewErrorCode::NoError || !request->Info()) return false;
          _playReviewInfo = request->Info();
          launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
        }
        if (!launch->IsDone()) return true;
        _playReviewInfo.reset();
        return false;
      },
      Object().Handle());
}

bool AppReview::Reviewing() const { return routine_ != 0 && GetScene().Routines().IsRunning(routine_); }

void AppReview::Describe(ClassBuilder<AppReview>& b) { b.Operation("Review", &AppReview::Review); }

}  // namespace nl::game
