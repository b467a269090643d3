// The advertising provider for tests and headless runs: records what the game asked for (configurations,
// initialisations, loads, shows) and does what the test scripts: a load that succeeds at once, fails, or
// waits for FinishLoad; a watched advert (EarnReward then Close) or one closed early (Close alone); any
// notification, repeated, or sent from another thread. Everything reported goes through the service's
// queue, so the game sees it at the start of the next frame, on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/AdvertProvider.h"

namespace nl {

class ScriptedAdvertProvider : public AdvertProvider {
 public:
  enum class LoadOutcome { Loads, Fails, Waits };
  LoadOutcome loadOutcome = LoadOutcome::Loads;

  // What the game asked for.
  std::vector<AdRequestConfiguration> configurations;
  int initializations = 0;
  int loadRequests = 0;
  int shows = 0;
  std::vector<std::string> loadedUnitIds;  // the unit of each load request
  uint64_t lastAd = 0;                     // the advert of the last load or show

  void Configure(const AdRequestConfiguration& configuration) override { configurations.push_back(configuration); }
  void Initialize() override;
  void Load(uint64_t ad, const std::string& unitId, const AdRequest& request) override;
  void Show(uint64_t ad) override;

  // Test controls (any thread for Notify).
  void FinishLoad(bool loaded);
  void EarnReward() { Notify(AdNoticeKind::EarnedReward); }
  void Close() { Notify(AdNoticeKind::Closed); }
  void Notify(AdNoticeKind kind, int times = 1);
  // Sends the notification from a thread of its own and waits for that thread to end.
  void NotifyFromAnotherThread(AdNoticeKind kind, int times = 1);
};

}  // namespace nl
