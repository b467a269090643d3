// Layout of a UI object inside its parent's rectangle: anchors (fractions of the parent's rectangle),
// a pivot (fraction of its own rectangle), the pivot's offset from the anchor point and the size beyond
// the anchors' span, all in canvas units with the origin at the bottom-left and y up:
//   anchor point = lerp(parent min + anchorMin * parent size, parent min + anchorMax * parent size, pivot)
//   pivot        = anchor point + anchoredPosition
//   size         = (anchorMax - anchorMin) * parent size + sizeDelta
// With anchorMin == anchorMax the size is sizeDelta. A UI object without a RectTransform fills its
// parent. The object's Transform adds rotation about z and scale about the pivot (its position is not
// used under a canvas). Values are read on demand; nothing is cached. Main thread only.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiMatrix.h"

namespace nl {

class Canvas;
class SceneObject;

class RectTransform : public ComponentOf<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // The rectangle in canvas units relative to the pivot (x, y: its bottom-left corner).
  Rect LocalRect() const;
  float Width() const { return LocalRect().width; }
  float Height() const { return LocalRect().height; }
  Vec2 Size() const { Rect r = LocalRect(); return {r.width, r.height}; }
  // Sets sizeDelta so the rectangle is `size` canvas units, whatever the anchors.
  void SetSize(Vec2 size);

  // The pivot in canvas units from the canvas's bottom-left corner.
  Vec2 CanvasPosition() const;
  // The pivot in screen pixels (bottom-left origin), and moving it there.
  Vec2 ScreenPosition() const;
  void SetScreenPosition(Vec2 pixels);
  // The bounding box of the (possibly rotated) rectangle in screen pixels.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 pixels) const;
};

// Where a UI object is: its rectangle relative to its pivot (canvas units) and the transform from that
// space to screen pixels.
struct UiLayout {
  UiMatrix toPixels;
  Rect rect;
  float scale = 1;           // pixels per canvas unit of its layer
  Canvas* canvas = nullptr;  // the layer it belongs to (nullptr outside any)

  Rect ScreenBounds() const;
  bool Contains(Vec2 pixels) const;
  Vec2 ToLocal(Vec2 pixels) const { return toPixels.Inverse().Apply(pixels); }
};

// The layout of a layer (its canvas object) on the given screen.
UiLayout CanvasLayout(const Canvas& canvas, Vec2 screen);
// The layout of a child given its parent's.
UiLayout ChildLayout(const SceneObject& child, const UiLayout& parent);
// The layout of any object, walking up to its layer (or the screen when it has none).
UiLayout LayoutOf(const SceneObject& object);

// A clip rectangle (screen pixels) narrowed to `r`; no clip yet: `r`.
std::optional<Rect> IntersectClip(std::optional<Rect> clip, const Rect& r);

}  // namespace nl
