// A scroll view: `content` (a child of `viewport`, usually taller than it) moves under the finger inside
// the viewport, clamped so it never leaves a gap. A scroll bar, when given, shows the position and
// scrolls the content when dragged. The mouse wheel scrolls it too. Put a RectMask on the viewport to
// clip the content.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiPointer.h"

namespace nl {

class ScrollRect : public ComponentOf<ScrollRect>, public UiDragHandler {
 public:
  Ref<RectTransform> content;
  ObjectRef viewport;  // the visible window (no RectTransform needed); none: this object
  bool horizontal = false;
  bool vertical = true;
  Ref<Scrollbar> verticalScrollbar;
  Ref<Scrollbar> horizontalScrollbar;
  float scrollSensitivity = 30;  // canvas units per wheel click

  // 0 bottom .. 1 top (vertical), 0 left .. 1 right (horizontal); 0 when the content fits.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);

  // Keeps content, bars and position consistent; the UI system calls it every frame.
  void Sync();

  void OnDrag(const PointerEvent& e) override;
  void OnScroll(float clicks) override;
  bool HandlesDrag() const override { return IsActiveAndEnabled() && content.Get(); }

 private:
  struct Bounds {
    Rect view, content;  // in the content's parent frame, canvas units
  };
  bool GetBounds(Bounds& b) const;
  void MoveContent(Vec2 delta);  // canvas units, clamped
  float lastVertical_ = -1, lastHorizontal_ = -1;
};

}  // namespace nl
