// Which widget a point on the screen lands on. Inside a layer the last-drawn object is tried first: the
// first enabled graphic with raycastTarget whose rectangle holds the point (inside every RectMask above
// it, and not faded out to alpha 0) is hit, and an open dialog's backdrop takes every other point of
// its layer. Events then go to the nearest widget at or above the graphic hit. Main thread only.
#pragma once

#include "engine/core/Math.h"

namespace nl {

class Canvas;
class Component;
class Graphic;
class SceneObject;
class Selectable;

struct UiHit {
  Graphic* graphic = nullptr;
  SceneObject* object = nullptr;
  explicit operator bool() const { return graphic != nullptr; }
};

// The hit in one layer on a screen of `screen` pixels; `p` in screen pixels (bottom-left origin).
UiHit HitTestLayer(Canvas& layer, Vec2 screen, Vec2 p);
// The nearest enabled widget at or above `o` within its layer, or null.
Selectable* SelectableFor(SceneObject* o);
// The nearest enabled drag handler (a scroll view, a slider) at or above `o` within its layer, or null.
Component* DragHandlerFor(SceneObject* o);

}  // namespace nl
