/*
 * Holds a value, cleans it against its range and mirrors it in the fill, the handle and the text.
 * Pointer positions and arrow keys both end in SetValue, which redraws and notifies only when the
 * cleaned value differs from the current one. SetValueWithoutNotify shares the cleaning and the
 * redraw but stays silent.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"

namespace nl {

namespace {
bool Vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

float Slider::Clean(float v) const {
  // Sorting the bounds lets minValue be the larger one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clean(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float c = Clean(v);
  // Compared after cleaning: with wholeNumbers and value 2, a drag to 2.3 cleans to 2 and fires
  // nothing.
  if (c == value) return;
  SetValueWithoutNotify(c);
  onValueChanged.Invoke(GetScene(), &Object());
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // With swapped bounds both differences turn negative and the ratio still holds: from 10 to 0,
  // value 2.5 gives -7.5 / -10 = 0.75.
  return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::UpdateVisuals() {
  float n = NormalizedValue();
  int axis = Vertical(direction) ? 1 : 0;
  auto set = [&](Vec2& v, float x) { (axis ? v.y : v.x) = x; };
  if (RectTransform* fill = fillRect.Get()) {
    // A reversed fill grows from the far end: n = 0.3 spans 0.7 to 1.
    if (Reversed(direction)) {
      set(fill->anchorMin, 1 - n);
      set(fill->anchorMax, 1);
    } else {
      set(fill->anchorMin, 0);
      set(fill->anchorMax, n);
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    float at = Reversed(direction) ? 1 - n : n;
    set(handle->anchorMin, at);
    set(handle->anchorMax, at);
  }
  if (Text* t = valueText.Get()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(valueDecimals, 0, 6), static_cast<double>(value));
    t->SetText(buf);
  }
}

void Slider::ShowParts(bool on) {
  if (RectTransform* fill = fillRect.Get())
    for (Graphic* g : fill->Object().GetComponents<Graphic>()) g->SetEnabled(on);
  if (Text* t = valueText.Get()) t->SetEnabled(on);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  ShowParts(true);
}

void Slider::OnDisable() {
  Selectable::OnDisable();
  ShowParts(false);
}

float Slider::KeyStep() const {
  float step = keyStep > 0 ? keyStep : std::fabs(maxValue - minValue) / 20;
  // A range of 0 to 10 gives 0.5, raised to 1 here; a step below a half would round back to the
  // old value.
  if (wholeNumbers) step = std::max(1.0f, std::round(step));
  return step;
}

bool Slider::OnMoveKey(int dx, int dy) {
  if (!IsInteractable()) return false;
  int along = Vertical(direction) ? dy : dx;
  if (along == 0) return false;
  if (Reversed(direction)) along = -along;
  // Up the range means towards the larger bound, whichever way round min and max are.
  float sign = maxValue >= minValue ? 1.0f : -1.0f;
  SetValue(value + static_cast<float>(along) * sign * KeyStep());
  // The key counts as used even at the end of the range, where the value cannot move.
  return true;
}

// Cleans the starting value and lays out the parts without firing the event.
void Slider::Awake() { SetValueWithoutNotify(value); }

void Slider::FollowPointer(const PointerEvent& e) {
  // The track is the handle's parent (or the fill's), so the handle's centre can reach both ends.
  const SceneObject* track = &Object();
  if (RectTransform* h = handleRect.Get(); h && h->Object().Parent()) track = h->Object().Parent();
  else if (RectTransform* f = fillRect.Get(); f && f->Object().Parent()) track = f->Object().Parent();
  UiLayout l = LayoutOf(*track);
  Vec2 p = l.ToLocal(e.position);
  float n = Vertical(direction) ? (p.y - l.rect.y) / std::max(1e-6f, l.rect.height)
                                : (p.x - l.rect.x) / std::max(1e-6f, l.rect.width);
  n = Clamp01(n);
  if (Reversed(direction)) n = 1 - n;
  SetNormalizedValue(n);
}

}  // namespace nl
