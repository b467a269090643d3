// The frame-time overlay, on its text widget "TextFrameStats": F3 shows or hides it; while shown it
// writes the mean frame time, the draw calls of the last frame and the quality level in effect, a few
// times a second so the numbers can be read. Off at every launch. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class FrameStatsOverlay : public ComponentOf<FrameStatsOverlay> {
 public:
  static void Describe(ClassBuilder<FrameStatsOverlay>& b);

  bool shown = false;
  float refreshSeconds = 0.25f;
  std::string line;  // what the overlay shows now

  void Update() override;

  // "16.7 ms  120 draw calls  quality 3"
  static std::string Format(float frameMs, int drawCalls, int quality);

 private:
  float sum_ = 0;
  int frames_ = 0;
};

}  // namespace nl::game
