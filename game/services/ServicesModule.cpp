/*
 * Enters the service components into the registry, each under its class name and with its own
 * Describe function, which lists the fields and operations the registry is to know.
 */
#include "game/services/ServicesModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/AdMobReward.h"
#include "game/services/Age.h"
#include "game/services/AppReview.h"
#include "game/services/PrizeWheel.h"

namespace nl::game {

void RegisterServicesModule(ComponentRegistry& registry) {
  registry.Register<PrizeWheel>("PrizeWheel", &PrizeWheel::Describe);
  registry.Register<AdMobReward>("AdMobReward", &AdMobReward::Describe);
  registry.Register<Age>("Age", &Age::Describe);
  registry.Register<AppReview>("AppReview", &AppReview::Describe);
}

}  // namespace nl::game
