/*
 * Computes where UI objects lie on screen. A layout is built from the top down: the walk climbs to
 * the nearest canvas, or to the bare screen, and each level then multiplies its own transform onto
 * its parent's. The position and size queries rebuild that chain on every call, so they follow
 * changes at once but cost more the deeper the object is nested.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace nl {

Rect UiLayout::ScreenBounds() const {
  Vec2 p[4] = {toPixels.Apply({rect.x, rect.y}), toPixels.Apply({rect.x + rect.width, rect.y}),
               toPixels.Apply({rect.x, rect.y + rect.height}),
               toPixels.Apply({rect.x + rect.width, rect.y + rect.height})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  // All four corners are needed, as rotation can make any of them the extreme one.
  for (auto& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Tested in the rectangle's own space, so a rotated widget is hit by its true shape and not by its
// bounding box.
bool UiLayout::Contains(Vec2 pixels) const { return rect.Contains(ToLocal(pixels)); }

// A 1920 x 1080 screen at a scale of 1.5 gives a rectangle of 1280 x 720 units.
UiLayout CanvasLayout(const Canvas& canvas, Vec2 screen) {
  UiLayout l;
  l.scale = canvas.ScaleFactor();
  l.canvas = const_cast<Canvas*>(&canvas);
  l.toPixels = UiMatrix::Scale({l.scale, l.scale});
  l.rect = {0, 0, screen.x / l.scale, screen.y / l.scale};
  return l;
}

UiLayout ChildLayout(const SceneObject& child, const UiLayout& parent) {
  const Rect& P = parent.rect;
  Vec2 pivotPos, size, pivot;
  if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
    Vec2 aMin{P.x + rt->anchorMin.x * P.width, P.y + rt->anchorMin.y * P.height};
    Vec2 aMax{P.x + rt->anchorMax.x * P.width, P.y + rt->anchorMax.y * P.height};
    // With anchors 0 and 1 in a parent 200 wide, a sizeDelta of -20 gives a width of 180.
    size = aMax - aMin + rt->sizeDelta;
    pivot = rt->pivot;
    pivotPos = Vec2{Lerp(aMin.x, aMax.x, pivot.x), Lerp(aMin.y, aMax.y, pivot.y)} + rt->anchoredPosition;
  } else {
    size = {P.width, P.height};
    pivot = {0.5f, 0.5f};
    pivotPos = P.Center();
  }
  const Transform& t = child.GetTransform();
  // The rightmost factor applies first: scale, then rotation, then the move to the pivot. As the
  // rectangle is relative to the pivot, both turn and scale happen about it.
  UiMatrix local = UiMatrix::Translate(pivotPos);
  const Quat& q = t.LocalRotation();
  if (q.x != 0 || q.y != 0 || q.z != 0) local = local * UiMatrix::Rotate(t.LocalEulerAngles().z);
  Vec3 s = t.LocalScale();
  if (s.x != 1 || s.y != 1) local = local * UiMatrix::Scale({s.x, s.y});

  UiLayout l;
  l.scale = parent.scale;
  l.canvas = parent.canvas;
  l.toPixels = parent.toPixels * local;
  l.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return l;
}

UiLayout LayoutOf(const SceneObject& o) {
  if (const Canvas* c = o.GetComponent<Canvas>()) return CanvasLayout(*c, UiScreenSize(o.GetScene()));
  if (const SceneObject* p = o.Parent()) return ChildLayout(o, LayoutOf(*p));
  // Outside any layer: laid out on the screen at a scale of 1.
  UiLayout screen;
  Vec2 s = UiScreenSize(o.GetScene());
  screen.rect = {0, 0, s.x, s.y};
  return ChildLayout(o, screen);
}

Rect RectTransform::LocalRect() const { return LayoutOf(Object()).rect; }

void RectTransform::SetSize(Vec2 size) {
  Vec2 now = Size();
  // Size grows one for one with sizeDelta, so adding the difference is enough: from 280 to 200
  // adds -80, whatever the anchors span.
  sizeDelta += size - now;
}

Vec2 RectTransform::CanvasPosition() const {
  UiLayout l = LayoutOf(Object());
  return l.toPixels.Apply({0, 0}) / l.scale;
}

Vec2 RectTransform::ScreenPosition() const { return LayoutOf(Object()).toPixels.Apply({0, 0}); }

void RectTransform::SetScreenPosition(Vec2 pixels) {
  UiLayout now = LayoutOf(Object());
  // Moving the pivot by a pixel offset moves anchoredPosition by that offset seen in the parent's frame.
  Vec2 current = now.toPixels.Apply({0, 0});
  UiMatrix parent;
  if (const SceneObject* p = Object().Parent()) parent = LayoutOf(*p).toPixels;
  else parent = UiMatrix{};
  if (Object().GetComponent<Canvas>()) return;  // a layer covers the screen; it does not move
  // The inverse undoes the scale and rotation of all ancestors; under a plain scale of 2, a move
  // of 10 pixels adds 5 units.
  Vec2 delta = parent.Inverse().ApplyVector(pixels - current);
  anchoredPosition += delta;
}

Rect RectTransform::ScreenRect() const { return LayoutOf(Object()).ScreenBounds(); }

bool RectTransform::ContainsScreenPoint(Vec2 pixels) const { return LayoutOf(Object()).Contains(pixels); }

std::optional<Rect> IntersectClip(std::optional<Rect> a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
  // Rectangles that do not meet give a zero size, never a negative one: 0..10 with 20..30 becomes
  // x 20, width 0.
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace nl
