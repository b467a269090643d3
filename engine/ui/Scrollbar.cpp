/*
 * Turns a value and a handle size into anchors along the track, and pointer positions back into a
 * value. Both ways work from the handle's low edge, value * (1 - size): a press stores where the
 * finger sits relative to that edge, and drags subtract the same offset. OnPointerDown therefore
 * has to run before OnDrag, so that the offset belongs to the current press.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/SceneObject.h"

namespace nl {

namespace {
bool Vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

void Scrollbar::SetValueWithoutNotify(float v) {
  value = Clamp01(v);
  UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
  float c = Clamp01(v);
  if (c == value) return;
  SetValueWithoutNotify(c);
  onValueChanged.Invoke(GetScene(), &Object());
}

void Scrollbar::SetSize(float s) {
  size = Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect.Get();
  if (!h) return;
  // The low edge travels only 1 - size: with size 0.2, value 1 puts the handle at 0.8 to 1.
  float lo = value * (1 - size);
  if (Reversed(direction)) lo = 1 - size - lo;
  if (Vertical(direction)) {
    h->anchorMin.y = lo;
    h->anchorMax.y = lo + size;
  } else {
    h->anchorMin.x = lo;
    h->anchorMax.x = lo + size;
  }
}

float Scrollbar::PointerFraction(const PointerEvent& e) const {
  const SceneObject* track = &Object();
  if (RectTransform* h = handleRect.Get(); h && h->Object().Parent()) track = h->Object().Parent();
  UiLayout l = LayoutOf(*track);
  Vec2 p = l.ToLocal(e.position);
  float f = Vertical(direction) ? (p.y - l.rect.y) / std::max(1e-6f, l.rect.height)
                                : (p.x - l.rect.x) / std::max(1e-6f, l.rect.width);
  return Reversed(direction) ? 1 - f : f;
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
  float f = PointerFraction(e);
  float lo = value * (1 - size);
  if (f >= lo && f <= lo + size) {
    grabOffset_ = f - lo;  // on the handle: keep the grab point under the finger
  } else {
    grabOffset_ = size * 0.5f;
    // A handle that fills the track has no travel, and 1 - size would divide by zero.
    if (size < 1) SetValue((f - grabOffset_) / (1 - size));
  }
}

void Scrollbar::OnDrag(const PointerEvent& e) {
  if (size >= 1) return;
  SetValue((PointerFraction(e) - grabOffset_) / (1 - size));
}

}  // namespace nl
