#include "game/ui/QualityWatcher.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/run/InfoTextManager.h"
#include "game/run/PlayerManager.h"
#include "game/text/GameplayTranslate.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/GraphicsQuality.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

namespace {

bool AutoQualityOn(const Prefs& prefs) {
  // On unless the player switched it off.
  return !prefs.HasKey(keys::kAutoQuality) || prefs.GetInt(keys::kAutoQuality) != 0;
}

bool Drawing(const Ref<Canvas>& canvas) {
  const Canvas* c = canvas.Get();
  return c && c->Draws();
}

}  // namespace

float QualityWatcher::BudgetSeconds(int /*level*/) const {
  return budgetSlack / std::max(targetFps, 1.0f);
}

void QualityWatcher::ResetWindow() {
  window_.clear();
  next_ = 0;
  slowSeconds = 0;
  medianFrame = 0;
}

bool QualityWatcher::Observe(float frameSeconds, int level) {
  const size_t size = static_cast<size_t>(std::max(windowFrames, 1));
  if (window_.size() < size) {
    window_.push_back(frameSeconds);
  } else {
    if (next_ >= window_.size()) next_ = 0;
    window_[next_++] = frameSeconds;
  }
  std::vector<float> sorted = window_;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
  medianFrame = sorted[sorted.size() / 2];
  // Slowness counts only once the window is full, and by the median frame's time: a frame far longer
  // than the rest adds no more than a typical one.
  if (window_.size() >= size && medianFrame > BudgetSeconds(level)) slowSeconds += std::min(frameSeconds, medianFrame);
  else slowSeconds = 0;
  if (steppedThisRun || level <= 0 || slowSeconds < sustainSeconds) return false;
  steppedThisRun = true;
  return true;
}

void QualityWatcher::StepDown(int level) {
  Scene& scene = GetScene();
  Prefs& prefs = scene.GetPrefs();
  const int lower = level - 1;
  // Applying a level stores it; the stored one changes only when the player agrees, so it goes back.
  const int stored = prefs.GetInt(keys::kQualityLevel);
  ApplyQualityLevel(scene, lower, QualityScope::Full);
  prefs.SetInt(std::string(keys::kQualityLevel), stored);
  levelInEffect = lower;
  suggestedLevel = lower;
  SceneObject* internal = scene.FindWithTag(names::kInternal);
  auto* info = ComponentOn<InfoTextManager>(internal);
  auto* texts = ComponentOn<GameplayTranslate>(internal);
  if (info && texts) {
    std::string message = texts->Text("qualityLoweredText");
    const size_t at = message.find("{0}");
    const std::string name(kQualityLevels[static_cast<size_t>(lower)].name);
    if (at != std::string::npos) message.replace(at, 3, name);
    info->ShowText(message);
  }
}

void QualityWatcher::ApplyStored() {
  Scene& scene = GetScene();
  const int stored = scene.GetPrefs().GetInt(keys::kQualityLevel);
  if (stored != levelInEffect) ApplyQualityLevel(scene, stored, QualityScope::Full);
  levelInEffect = stored;
}

// Back at the menu a pending suggestion opens the quality dialog once, with the lower level marked; when
// the dialog closes, whatever is stored then (the player's pick, or the old level) is the level.
void QualityWatcher::FollowMenu() {
  Scene& scene = GetScene();
  SceneObject* internal = scene.FindWithTag(names::kInternal);
  MenuManager* menu = ComponentOn<MenuManager>(internal);
  if (!menu) return;
  if (offered) {
    if (menu->qualityDialogActive) return;
    offered = false;
    suggestedLevel = -1;
    ApplyStored();
    return;
  }
  if (suggestedLevel < 0 || !Drawing(menu->canvasMenu)) return;
  const MenuManager::DialogFlags f = menu->Flags();
  if (f.language || f.settings || f.rate || f.quit || f.quality || f.prize) return;
  auto* controls = ComponentOn<GameplayControls>(internal);
  if (!controls) return;
  controls->ShowQuality();
  const int stored = scene.GetPrefs().GetInt(keys::kQualityLevel);
  if (stored >= 0 && stored < static_cast<int>(kQualityLevels.size()))
    access::SetImageColor(scene, kQualityLevels[static_cast<size_t>(stored)].button, Color::White());
  access::SetImageColor(scene, kQualityLevels[static_cast<size_t>(suggestedLevel)].button,
                        controls->buttonColorHighlighted);
  offered = true;
}

void QualityWatcher::LateUpdate() {
  Scene& scene = GetScene();
  const Prefs& prefs = scene.GetPrefs();
  MenuManager* menu = Object().GetComponent<MenuManager>();  // both on "Internal"
  // Looked up once: finding an object by tag walks the whole scene.
  if (!player_.Get()) player_ = scene.FindWithTag(names::kPlayerTag);
  auto* player = ComponentOn<PlayerManager>(player_.Get());
  const bool running = menu && player && Drawing(menu->canvasGameplay) && player->TimerRunning() &&
                       !player->isGameOver;
  const bool calibrated = prefs.GetInt(keys::kQualityTested) != 0;
  watching = running && calibrated && AutoQualityOn(prefs);

  // A new run starts a new window and may step down again (from wherever the last left the level). A
  // resume after a pause (the note, the keypad, a dialog) keeps the window: the device is as warm as it was.
  if (running && !wasRunning_ && player->sessionTime == 0) {
    steppedThisRun = false;
    ResetWindow();
  }
  wasRunning_ = running;

  if (!watching) {
    if (!running) FollowMenu();
    return;
  }
  const Renderer* renderer = scene.Get<Renderer>();
  levelInEffect = renderer ? renderer->GetQualityLevel() : prefs.GetInt(keys::kQualityLevel);
  if (Observe(scene.GetClock().UnscaledDeltaTime(), levelInEffect)) StepDown(levelInEffect);
}

void QualityWatcher::Describe(ClassBuilder<QualityWatcher>& b) {
  b.Field("windowFrames", &QualityWatcher::windowFrames)
      .Field("sustainSeconds", &QualityWatcher::sustainSeconds)
      .Field("targetFps", &QualityWatcher::targetFps)
      .Field("budgetSlack", &QualityWatcher::budgetSlack)
      .Field("watching", &QualityWatcher::watching)
      .Field("levelInEffect", &QualityWatcher::levelInEffect)
      .Field("medianFrame", &QualityWatcher::medianFrame)
      .Field("slowSeconds", &QualityWatcher::slowSeconds)
      .Field("steppedThisRun", &QualityWatcher::steppedThisRun)
      .Field("suggestedLevel", &QualityWatcher::suggestedLevel)
      .Field("offered", &QualityWatcher::offered);
  b.Operation("ResetWindow", &QualityWatcher::ResetWindow);
}

}  // namespace nl::game
