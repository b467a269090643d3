/*
 * Keeps scrolled content, its viewport and the optional scrollbars in step. Content and viewport
 * are both measured in the frame of the content's parent, where a difference in position can be
 * added straight to anchoredPosition. Drags and scroll clicks move the content and then
 * synchronise, which applies bar movements, clamps the content and writes the result back to the
 * bars.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace nl {

// Returns false, leaving the bounds unset, when there is no content or it has no parent. Sizes are
// the unscaled local ones; only the corner goes through the transforms.
bool ScrollRect::GetBounds(Bounds& b) const {
  RectTransform* c = content.Get();
  if (!c || !c->Object().Parent()) return false;
  const SceneObject& parent = *c->Object().Parent();
  UiLayout pl = LayoutOf(parent);
  UiLayout cl = ChildLayout(c->Object(), pl);
  // Both rectangles in the parent's frame: the content's pivot offset plus its local rectangle.
  UiMatrix toParent = pl.toPixels.Inverse() * cl.toPixels;
  Vec2 o = toParent.Apply({cl.rect.x, cl.rect.y});
  b.content = {o.x, o.y, cl.rect.width, cl.rect.height};
  // Without a viewport, this object's own rectangle is the view.
  const SceneObject* vobj = viewport.Get() ? viewport.Get() : &Object();
  if (vobj == &parent) {
    b.view = pl.rect;
  } else {
    UiLayout vl = LayoutOf(*vobj);
    UiMatrix v = pl.toPixels.Inverse() * vl.toPixels;
    Vec2 vo = v.Apply({vl.rect.x, vl.rect.y});
    b.view = {vo.x, vo.y, vl.rect.width, vl.rect.height};
  }
  return true;
}

float ScrollRect::VerticalNormalizedPosition() const {
  Bounds b;
  if (!GetBounds(b)) return 0;
  float range = b.content.height - b.view.height;
  if (range <= 0) return 0;
  // 0 shows the bottom of the content and 1 the top. Content 300 high at y -50 in a view 100 high
  // at y 0 gives 50 / 200 = 0.25.
  return Clamp01((b.view.y - b.content.y) / range);
}

float ScrollRect::HorizontalNormalizedPosition() const {
  Bounds b;
  if (!GetBounds(b)) return 0;
  float range = b.content.width - b.view.width;
  if (range <= 0) return 0;
  return Clamp01((b.view.x - b.content.x) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  Bounds b;
  RectTransform* c = content.Get();
  if (!c || !GetBounds(b)) return;
  float range = b.content.height - b.view.height;
  if (range <= 0) return;
  // The inverse of the getter: with a range of 200 and the view at 0, a value of 1 puts the
  // content's bottom at -200, so its top meets the view's top.
  float wantY = b.view.y - Clamp01(v) * range;
  c->anchoredPosition.y += wantY - b.content.y;
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  Bounds b;
  RectTransform* c = content.Get();
  if (!c || !GetBounds(b)) return;
  float range = b.content.width - b.view.width;
  if (range <= 0) return;
  float wantX = b.view.x - Clamp01(v) * range;
  c->anchoredPosition.x += wantX - b.content.x;
}

void ScrollRect::MoveContent(Vec2 delta) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (horizontal) c->anchoredPosition.x += delta.x;
  if (vertical) c->anchoredPosition.y += delta.y;
  Sync();
}

void ScrollRect::Sync() {
  Bounds b;
  RectTransform* c = content.Get();
  if (!c || !GetBounds(b)) return;
  // A bar the user moved since the last sync drives the content; otherwise the content drives the bar.
  Scrollbar* vb = verticalScrollbar.Get();
  Scrollbar* hb = horizontalScrollbar.Get();
  // A negative last value means there is nothing to compare with, so the bar does not drive the
  // content.
  if (vb && lastVertical_ >= 0 && vb->value != lastVertical_) SetVerticalNormalizedPosition(vb->value);
  if (hb && lastHorizontal_ >= 0 && hb->value != lastHorizontal_) SetHorizontalNormalizedPosition(hb->value);
  // Measured again because a bar may just have moved the content.
  GetBounds(b);
  // Clamp: the content may not uncover the viewport (or, when smaller, leave its top-left corner).
  float top = b.view.y + b.view.height, ctop = b.content.y + b.content.height;
  // At most one case applies per axis: content 300 high with its bottom at 10 in a view from 0 to
  // 100 leaves a gap below and is moved by -10.
  float dy = 0;
  if (b.content.height <= b.view.height) dy = top - ctop;
  else if (b.content.y > b.view.y) dy = b.view.y - b.content.y;
  else if (ctop < top) dy = top - ctop;
  float dx = 0;
  if (b.content.width <= b.view.width) dx = b.view.x - b.content.x;
  else if (b.content.x > b.view.x) dx = b.view.x - b.content.x;
  else if (b.content.x + b.content.width < b.view.x + b.view.width) dx = b.view.x + b.view.width - (b.content.x + b.content.width);
  c->anchoredPosition += Vec2{dx, dy};
  if (vb) {
    vb->SetSize(b.content.height > 0 ? std::min(1.0f, b.view.height / b.content.height) : 1);
    vb->SetValueWithoutNotify(VerticalNormalizedPosition());
    // Read back from the bar after the update, so this write is not taken for a user's move at the
    // next sync.
    lastVertical_ = vb->value;
  }
  if (hb) {
    hb->SetSize(b.content.width > 0 ? std::min(1.0f, b.view.width / b.content.width) : 1);
    hb->SetValueWithoutNotify(HorizontalNormalizedPosition());
    lastHorizontal_ = hb->value;
  }
}

void ScrollRect::OnDrag(const PointerEvent& e) { MoveContent(e.delta / e.scale); }

// Y points up, so positive clicks lower the content and reveal what lies above.
void ScrollRect::OnScroll(float clicks) { MoveContent({0, -clicks * scrollSensitivity}); }

}  // namespace nl
