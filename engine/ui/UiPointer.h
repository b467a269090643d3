// What the UI system tells widgets about a finger (or the mouse) acting on them. The UI system picks
// the target by hit-testing and walks up from the widget that was hit to the first one that handles the
// event, so a tap on a button's label reaches the button and a drag on it reaches the scroll view.
#pragma once

#include "engine/core/Math.h"

namespace nl {

struct PointerEvent {
  int fingerId = 0;
  Vec2 position;        // screen pixels now
  Vec2 pressPosition;   // where the finger went down
  Vec2 delta;           // pixels since the last event
  float scale = 1;      // pixels per canvas unit of the widget's layer
};

// Implemented by components that follow a drag (scroll views, sliders, scroll bars).
class UiDragHandler {
 public:
  virtual ~UiDragHandler() = default;
  // Sliders and scroll bars follow the finger from the press; scroll views only after it moved a little.
  virtual bool DragsFromPress() const { return false; }
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  // Mouse wheel over it, in clicks (positive: away from the user).
  virtual void OnScroll(float clicks) {}
  virtual bool HandlesDrag() const = 0;  // active, enabled and interactable now
};

}  // namespace nl
