// The first-launch graphics calibration of PlayerManager: behind the loading screen, with the sound
// muted, it applies candidate quality levels, samples the frame rate each reaches in windows of
// m_refreshTime seconds, and stores the level to use from then on.
//
// Stages, one after another, each measured with its own level applied (a stage starts in the frame
// after the previous one was evaluated):
//   Good (3)       reached the target: Beautiful next; missed it: down through Simple and Fast
//   Beautiful (4)  then the end (Good reached the target, so 3 or 4 is known to be sustainable)
//   Fantastic (5)  then the end
//   Simple (2)     reached the target: the end; missed it: Fast
//   Fast (1)       then the end
// The end stores the best level whose stage reached the target (0 when none did).
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/GraphicsQuality.h"

namespace nl::game {

namespace {

// A window slower than one frame per second is a stall (a hitch, a long load), not a measurement of
// the level: it counts towards the stage, so a device that slow still finishes, but not into the mean.
constexpr int kStalledWindow = -1;

const std::string kTestedKey(keys::kQualityTested);

// The hint and the progress bar over the title card: the measuring takes a while on a first launch,
// and a still card looks like a hang.
constexpr const char* kHint = "LoadingHint";
constexpr const char* kTrack = "LoadingProgressTrack";
constexpr const char* kBar = "LoadingProgress";
constexpr float kExpectedStages = 3;  // the longest way through: Good, Simple, Fast

void SetProgressShown(Scene& scene, bool on) {
  access::SetText(scene, kHint, on);
  access::SetImage(scene, kTrack, on);
  access::SetImage(scene, kBar, on);
}

void ShowProgress(Scene& scene, float fraction) {
  SetProgressShown(scene, true);
  if (SceneObject* bar = scene.Find(kBar))
    if (Image* image = bar->GetComponent<Image>()) image->SetFillAmount(std::max(image->FillAmount(), fraction));
  // The hint breathes, so the card visibly lives even between two steps of the bar.
  if (SceneObject* hint = scene.Find(kHint))
    if (Text* text = hint->GetComponent<Text>()) {
      Color c = text->color;
      c.a = 0.6f + 0.4f * std::cos(scene.GetClock().Now() * 4.0f);
      text->SetColor(c);
    }
}

}  // namespace

void PlayerManager::SetQsFastest() { ApplyCalibrationLevel(0); }
void PlayerManager::SetQsFast() { ApplyCalibrationLevel(1); }
void PlayerManager::SetQsSimple() { ApplyCalibrationLevel(2); }
void PlayerManager::SetQsGood() { ApplyCalibrationLevel(3); }
void PlayerManager::SetQsBeautiful() { ApplyCalibrationLevel(4); }
void PlayerManager::SetQsFantastic() { ApplyCalibrationLevel(5); }

void PlayerManager::ApplyCalibrationLevel(int level) {
  ApplyQualityLevel(GetScene(), level, QualityScope::Calibration);
}

void PlayerManager::CalibrationStep() {
  Scene& scene = GetScene();
  if (!qsChecked && scene.GetPrefs().GetInt(kTestedKey) == 0) {
    access::SetGlobalVolume(scene, 0);
    if (!qsGoodChecked) {
      if (ExamineStage(3, qsGoodChecked, goodFps) && goodFps < optimalFps)
        qsBeautifulChecked = qsFantasticChecked = true;  // the upper levels would only be slower
    } else if (!qsBeautifulChecked) {
      if (ExamineStage(4, qsBeautifulChecked, beautifulFps) && (beautifulFps >= optimalFps || goodFps >= optimalFps))
        SetQuality();
    } else if (!qsFantasticChecked) {
      if (ExamineStage(5, qsFantasticChecked, fantasticFps)) SetQuality();
    } else if (!qsSimpleChecked) {
      if (ExamineStage(2, qsSimpleChecked, simpleFps) && simpleFps >= optimalFps) SetQuality();
    } else if (!qsFastChecked) {
      if (ExamineStage(1, qsFastChecked, fastFps)) SetQuality();
    } else {
      SetQuality();
    }
    if (!qsChecked) ShowProgress(scene, CalibrationProgress());
  }
  // The sampler keeps going whenever it is on, also after the calibration.
  if (calculationActive) SampleFrame(scene.GetClock().UnscaledDeltaTime());
}

float PlayerManager::CalibrationProgress() const {
  // Beautiful and Fantastic are marked done without a measurement once Good misses the target.
  const int examined = (qsGoodChecked ? 1 : 0) + (qsBeautifulChecked && goodFps >= optimalFps ? 1 : 0) +
                       (qsSimpleChecked ? 1 : 0) + (qsFastChecked ? 1 : 0);
  const float within = calculationActive && fpsCounts > 1
                           ? static_cast<float>(fpsCountsActual) / static_cast<float>(fpsCounts - 1)
                           : 0.0f;
  return std::clamp((static_cast<float>(examined) + std::clamp(within, 0.0f, 1.0f)) / kExpectedStages, 0.0f, 1.0f);
}

bool PlayerManager::ExamineStage(int level, bool& done, int& result) {
  // A sampler started for another level (or by hand) does not count for this stage.
  if (!calculationActive || measuringLevel_ != level) {
    ApplyCalibrationLevel(level);
    measuringLevel_ = level;
    fpsCountsActual = 0;
    m_frameCounter = 0;
    m_timeCounter = 0;
    calculationActive = true;
    return false;
  }
  if (fpsCountsActual < fpsCounts - 1) return false;
  result = CalculateFps();
  done = true;
  fpsCountsActual = 0;
  calculationActive = false;
  measuringLevel_ = -1;
  return true;
}

void PlayerManager::SampleFrame(float frameSeconds) {
  if (m_timeCounter < m_refreshTime || m_timeCounter <= 0) {
    m_timeCounter += frameSeconds;
    ++m_frameCounter;
    return;
  }
  const float rate = static_cast<float>(m_frameCounter) / m_timeCounter;
  m_lastFramerate = rate;
  ++fpsCountsActual;
  if (fpsCountsActual < fpsCounts) {
    const size_t index = static_cast<size_t>(fpsCountsActual - 1);
    if (fpsArray.size() <= index) fpsArray.resize(index + 1, 0);
    fpsArray[index] = rate > 1 ? static_cast<int>(rate) : kStalledWindow;
  } else {
    fpsCountsActual = 0;
    calculationActive = false;
    measuringLevel_ = -1;
  }
  m_frameCounter = 0;
  m_timeCounter = 0;
}

int PlayerManager::CalculateFps() {
  const size_t taken = std::min(fpsArray.size(), static_cast<size_t>(fpsCountsActual > 0 ? fpsCountsActual : 0));
  long long sum = 0;
  int count = 0;
  for (size_t i = 0; i < taken; ++i) {
    if (fpsArray[i] == kStalledWindow) continue;
    sum += fpsArray[i];
    ++count;
  }
  return count > 0 ? static_cast<int>(sum / count) : 0;
}

int PlayerManager::CalibratedLevel(int fantastic, int beautiful, int good, int simple, int fast, int target) {
  if (fantastic >= target) return 5;
  if (beautiful >= target) return 4;
  if (good >= target) return 3;
  if (simple >= target) return 2;
  if (fast >= target) return 1;
  return 0;
}

void PlayerManager::SetQsAfterCalculation() {
  const int level = CalibratedLevel(fantasticFps, beautifulFps, goodFps, simpleFps, fastFps, optimalFps);
  Prefs& prefs = GetScene().GetPrefs();
  prefs.SetInt(std::string(keys::kQualityLevel), level);
  prefs.SetInt(std::string(keys::kQualityLevelMax), level);
}

void PlayerManager::SetQuality() {
  Scene& scene = GetScene();
  fpsCountsActual = 0;
  calculationActive = false;
  measuringLevel_ = -1;
  qsChecked = true;
  SetQsAfterCalculation();
  scene.GetPrefs().SetInt(kTestedKey, 1);
  scene.GetPrefs().Save();
  access::SetGlobalVolume(scene, 1);
  access::SetImage(scene, "LoadingUzsklanda", false);
  access::SetText(scene, "LoadingText", false);
  SetProgressShown(scene, false);
  // The age gate is offered once, here, when no advert rating is stored yet.
  if (!scene.GetPrefs().HasKey(std::string(keys::kMaxAdContentRating)))
    if (auto* controls = ComponentOn<GameplayControls>(scene.FindWithTag(names::kInternal))) controls->ShowDialogAge();
}

void PlayerManager::ActivateFpsCalculation() {
  fpsCountsActual = 0;
  calculationActive = true;
  measuringLevel_ = -1;
}

void PlayerManager::DeactivateFpsCalculation() {
  calculationActive = false;
  measuringLevel_ = -1;
}

}  // namespace nl::game
