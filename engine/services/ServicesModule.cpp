/*
 * Builds an advert provider and a review provider of the same kind, wraps each in its service and
 * hands both services to the scene. Ownership passes along with them: each service takes its
 * provider, and the scene takes the service.
 */
#include "engine/services/ServicesModule.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/services/AdvertService.h"
#include "engine/services/desktop/DesktopAdvertProvider.h"
#include "engine/services/desktop/DesktopReviewProvider.h"
#include "engine/services/ReviewService.h"
#include "engine/services/scripted/ScriptedAdvertProvider.h"
#include "engine/services/scripted/ScriptedReviewProvider.h"

namespace nl {

void InstallServices(Scene& scene, ServiceProviders providers) {
  // Any value other than Desktop selects the scripted pair, including one added to the enum later.
  const bool desktop = providers == ServiceProviders::Desktop;
  std::unique_ptr<AdvertProvider> adverts;
  if (desktop) adverts = std::make_unique<DesktopAdvertProvider>();
  else adverts = std::make_unique<ScriptedAdvertProvider>();
  std::unique_ptr<ReviewProvider> review;
  if (desktop) review = std::make_unique<DesktopReviewProvider>();
  else review = std::make_unique<ScriptedReviewProvider>();
  scene.AddSubsystem(std::make_unique<AdvertService>(scene, std::move(adverts)));
  scene.AddSubsystem(std::make_unique<ReviewService>(std::move(review)));
}

}  // namespace nl
