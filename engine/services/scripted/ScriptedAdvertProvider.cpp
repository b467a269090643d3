/*
 * Records each call from the service and posts its notices at once or when a test asks. The test
 * controls post for lastAd, so they need a Load or Show before them.
 */
#include "engine/services/scripted/ScriptedAdvertProvider.h"

#include <thread>

namespace nl {

void ScriptedAdvertProvider::Initialize() {
  ++initializations;
  Post(0, AdNoticeKind::Initialized);
}

void ScriptedAdvertProvider::Load(uint64_t ad, const std::string& unitId, const AdRequest&) {
  ++loadRequests;
  loadedUnitIds.push_back(unitId);
  lastAd = ad;
  // Waits matches neither condition, so nothing is posted until the test calls FinishLoad.
  if (loadOutcome == LoadOutcome::Loads) Post(ad, AdNoticeKind::Loaded);
  if (loadOutcome == LoadOutcome::Fails) Post(ad, AdNoticeKind::FailedToLoad);
}

void ScriptedAdvertProvider::Show(uint64_t ad) {
  ++shows;
  lastAd = ad;
  Post(ad, AdNoticeKind::Opened);
}

void ScriptedAdvertProvider::FinishLoad(bool loaded) {
  Post(lastAd, loaded ? AdNoticeKind::Loaded : AdNoticeKind::FailedToLoad);
}

void ScriptedAdvertProvider::Notify(AdNoticeKind kind, int times) {
  for (int i = 0; i < times; ++i) Post(lastAd, kind);
}

void ScriptedAdvertProvider::NotifyFromAnotherThread(AdNoticeKind kind, int times) {
  // Joining means every notice has been posted when this returns.
  std::thread sender([this, kind, times] { Notify(kind, times); });
  sender.join();
}

}  // namespace nl
