/*
 * Averages frame times and writes them with renderer figures into the text widget on its own
 * object. Update handles the toggle key, gathers time and frames while shown, and passes the mean
 * to Format at each refresh. Without the text widget it does nothing, not even the toggle.
 */
#include "game/ui/FrameStatsOverlay.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace nl::game {

std::string FrameStatsOverlay::Format(float frameMs, int drawCalls, int quality) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.1f ms  %d draw calls  quality %d", frameMs, drawCalls, quality);
  return buf;
}

void FrameStatsOverlay::Update() {
  Scene& scene = GetScene();
  Text* text = Object().GetComponent<Text>();
  if (!text) return;
  if (Input* input = scene.Get<Input>(); input && input->GetKeyDown(Key::Stats)) {
    shown = !shown;
    sum_ = 0;
    frames_ = 0;
    // An empty line makes the next check write at once instead of waiting for a full interval.
    line.clear();
    text->SetText("");
    text->SetEnabled(shown);
  }
  if (!shown) return;
  // the frame time before the cap: what the player waits for
  sum_ += scene.GetClock().UnscaledDeltaTime();
  ++frames_;
  // With the default 0.25 s and frames of 0.02 s, twelve frames (0.24 s) wait and the thirteenth
  // (0.26 s) writes 20.0 ms.
  if (sum_ < refreshSeconds && !line.empty()) return;
  const Renderer* renderer = scene.Get<Renderer>();
  line = Format(sum_ * 1000.0f / static_cast<float>(frames_), renderer ? renderer->DrawCallsLastFrame() : 0,
                renderer ? renderer->GetQualityLevel() : 0);
  text->SetText(line);
  sum_ = 0;
  frames_ = 0;
}

void FrameStatsOverlay::Describe(ClassBuilder<FrameStatsOverlay>& b) {
  b.Field("shown", &FrameStatsOverlay::shown)
      .Field("refreshSeconds", &FrameStatsOverlay::refreshSeconds)
      .Field("line", &FrameStatsOverlay::line);
}

}  // namespace nl::game
