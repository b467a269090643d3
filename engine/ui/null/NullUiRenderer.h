// The UI backend that draws nothing: for headless runs and tests, which read what would be drawn.
#pragma once

#include <string>

#include "engine/ui/UiDrawList.h"

namespace nl {

// Draws nothing; with `record` it keeps the last frame's list so tests can see what would be drawn.
class NullUiRenderer : public UiRenderer {
 public:
  explicit NullUiRenderer(bool record = false) : record(record) {}
  bool WantsDrawList() const override { return record; }
  void Render(const UiDrawList& list, Vec2 screen, Fonts&) override;
  // The last drawn command of an object, or nullptr.
  const UiDrawCommand* Find(const std::string& object, UiDrawCommand::Kind kind = UiDrawCommand::Kind::Image) const;
  bool record;
  UiDrawList last;
  int frames = 0;
};

}  // namespace nl
