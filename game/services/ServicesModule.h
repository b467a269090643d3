// The services' classes (PrizeWheel, AdMobReward, Age, AppReview), each described next to its code.
#pragma once

namespace nl {
class ComponentRegistry;
}

namespace nl::game {

void RegisterServicesModule(ComponentRegistry& registry);

}  // namespace nl::game
