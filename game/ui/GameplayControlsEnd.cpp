// GameplayControls: the success, failure and task screens.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Analytics.h"
#include "game/common/AnalyticsEvents.h"
#include "engine/ui/Canvas.h"
#include "game/common/SceneAccess.h"
#include "game/run/RunModule.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

// Durations handed to FadeImage: the failure screen fades five times as slowly as the success
// screen.
constexpr float kSuccessFadeSeconds = 2;
constexpr float kFailFadeSeconds = 10;

// Returns null when the object is missing or carries no Canvas. Both callers test for that, so a
// scene lacking a layer simply skips it.
Canvas* Layer(Scene& scene, const char* name) {
  SceneObject* o = scene.Find(name);
  return o ? o->GetComponent<Canvas>() : nullptr;
}

// The heads-up display stops drawing and taking touches under an end screen (its scaling stays).
void HideGameplayLayer(Scene& scene) {
  if (Canvas* gameplay = Layer(scene, "Canvas")) {
    gameplay->SetDrawing(false);
    gameplay->SetHitTesting(false);
  }
}

// Switches a whole layer through SetSwitches, whereas HideGameplayLayer turns off only drawing and
// touches.
void SetLayer(Scene& scene, const char* name, bool on) {
  if (Canvas* layer = Layer(scene, name)) layer->SetSwitches(on);
}

}  // namespace

// Quiets the gameplay layer, brings up the success layer and starts its fade. The event is logged
// last and only if an Analytics service exists, so the screen does not depend on it.
void GameplayControls::ShowSucess() {
  Scene& scene = GetScene();
  HideGameplayLayer(scene);
  SetLayer(scene, "CanvasSuccess", true);
  access::FadeImage(scene, "FadeImageSucess", 1, kSuccessFadeSeconds);
  if (Analytics* analytics = scene.Get<Analytics>()) analytics->LogEvent(scene, kLevelCompleteEvent, {{"level", "1"}});
}

// Follows the same steps as ShowSucess with its own layer and the longer fade, but logs no event.
void GameplayControls::ShowFail() {
  Scene& scene = GetScene();
  HideGameplayLayer(scene);
  SetLayer(scene, "CanvasFail", true);
  access::FadeImage(scene, "FadeImageFail", 1, kFailFadeSeconds);
}

// The task and menu layers trade places, and HideTask reverses it. The gameplay layer is not
// touched.
void GameplayControls::ShowTask() {
  Scene& scene = GetScene();
  SetLayer(scene, "CanvasMenu", false);
  SetLayer(scene, "CanvasTask", true);
}

void GameplayControls::HideTask() {
  Scene& scene = GetScene();
  SetLayer(scene, "CanvasTask", false);
  SetLayer(scene, "CanvasMenu", true);
}

// The spelling "ShowSucess" is part of the registered name and has to match wherever it is used.
void GameplayControls::DescribeEnd(ClassBuilder<GameplayControls>& b) {
  b.Operation("ShowSucess", &GameplayControls::ShowSucess)
      .Operation("ShowFail", &GameplayControls::ShowFail)
      .Operation("ShowTask", &GameplayControls::ShowTask)
      .Operation("HideTask", &GameplayControls::HideTask);
}

}  // namespace nl::game
