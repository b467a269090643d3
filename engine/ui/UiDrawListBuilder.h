// Builds what the UI layers draw in one frame: walks a layer's objects depth first (parents before
// children, nested layers on their own), turns each enabled Image and Text into a draw command in its
// layout (an open dialog's backdrop under its panel), clips below RectMasks, and adds the blinking caret of the focused input field. Used by
// UiSystem once per frame; main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace nl {

class Canvas;
class Fonts;
class InputField;
class SceneObject;
class Text;

class UiDrawListBuilder {
 public:
  // Appends to `list`; `now` is the game clock in seconds (the caret blinks on it).
  UiDrawListBuilder(Fonts& fonts, float now, UiDrawList& list) : fonts_(fonts), now_(now), list_(list) {}

  // One layer at the screen size in pixels; `focused` (or null) gets its caret.
  void AddLayer(Canvas& canvas, Vec2 screen, InputField* focused);

 private:
  void Visit(SceneObject& o, const UiLayout& layout, std::optional<Rect> clip);
  void Emit(SceneObject& o, const UiLayout& layout, std::optional<Rect> clip);
  void EmitOutline(const Text& text, const UiDrawCommand& cmd);
  void EmitCaret(InputField& field, const UiLayout& layout, std::optional<Rect> clip);

  Fonts& fonts_;
  float now_;
  UiDrawList& list_;
  const std::string* layer_ = nullptr;
  Vec2 screen_;
  InputField* focused_ = nullptr;
};

}  // namespace nl
