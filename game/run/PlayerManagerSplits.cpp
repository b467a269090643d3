// PlayerManager: the split times of a run and the success screen's column of them.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/run/CompleteTextAnimation.h"
#include "game/run/PlayerManager.h"
#include "game/run/RunSplits.h"
#include "game/text/GameplayTranslate.h"

namespace nl::game {

namespace {

// When no Text is found the value is dropped, and the other rows are still written.
void Write(Scene& scene, const std::string& name, const std::string& value) {
  if (Text* text = ComponentOn<Text>(scene.Find(name))) text->SetText(value);
}

std::string Shown(int seconds) {
  return seconds < 0 ? std::string("--:--") : CompleteTextAnimation::GetTimeText(static_cast<float>(seconds));
}

}  // namespace

// sessionTime holds the seconds already banked, and a running timer adds the stretch since
// sessionTimeInit. With 40 banked, a start at 100 and the clock at 112 this gives 52; with the
// timer stopped it gives 40.
float PlayerManager::RunTime() const {
  return sessionTime + (timerRunning_ ? GetScene().GetClock().Now() - sessionTimeInit : 0.0f);
}

// Only the first call for a step counts; a later one leaves the earlier time in place.
void PlayerManager::RecordSplit(int step) { RunSplits::Record(splits, step, RunTime()); }

void PlayerManager::ShowSplits() {
  Scene& scene = GetScene();
  Prefs& prefs = scene.GetPrefs();
  // Read before StoreIfBest at the end, so the column compares this run with the best that stood
  // before it, even when this run beats it.
  const RunSplits::Best best = RunSplits::Stored(prefs, difficultyLevel);
  bestTimeShown = best.time;
  bestSplitsShown = best.splits;
  const std::vector<int> mine = RunSplits::Whole(splits);
  const GameplayTranslate* texts = ComponentOn<GameplayTranslate>(scene.FindWithTag(names::kInternal));
  for (int i = 0; i < RunSplits::kSteps; ++i) {
    const std::string n = std::to_string(i);
    const size_t at = static_cast<size_t>(i);
    Write(scene, "TextSplitName" + n, texts ? texts->Text(RunSplits::kStepKeys[at]) : std::string());
    Write(scene, "TextSplitTime" + n, Shown(mine[at]));
    // With no best yet this run is the best, as the overall best time shows it.
    Write(scene, "TextSplitBest" + n, Shown(best.time != 0 ? best.splits[at] : mine[at]));
  }
  // Compares sessionTime alone, cut to whole seconds (83.9 counts as 83), so a stretch still
  // running on the timer is not included. The preferences are saved only when a new best was
  // written.
  if (RunSplits::StoreIfBest(prefs, difficultyLevel, static_cast<int>(sessionTime), splits)) prefs.Save();
}

void PlayerManager::DescribeSplits(ClassBuilder<PlayerManager>& b) {
  b.Field("splits", &PlayerManager::splits)
      .Field("bestTimeShown", &PlayerManager::bestTimeShown)
      .Field("bestSplitsShown", &PlayerManager::bestSplitsShown);
  b.Operation("RecordSplit", &PlayerManager::RecordSplit).Operation("ShowSplits", &PlayerManager::ShowSplits);
}

}  // namespace nl::game
