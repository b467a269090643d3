// A scroll bar: a handle of `size` (fraction of the track) at `value` (0..1) along its track (the
// handle's parent). Dragging the handle moves it with the finger; pressing the track elsewhere centres it
// there. A scroll view keeps the bar and its content in step. onValueChanged fires on every change.
#pragma once

#include "engine/core/EventList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiComponentOf.h"

namespace nl {

class Scrollbar : public UiComponentOf<Scrollbar, Selectable>, public UiDragHandler {
 public:
  float value = 0;  // 0..1; with BottomToTop (the default for a vertical bar) 1 is the top
  float size = 0.2f;
  SliderDirection direction = SliderDirection::BottomToTop;
  Ref<RectTransform> handleRect;
  EventList onValueChanged;

  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetSize(float s);
  void UpdateVisuals();

  void Awake() override { UpdateVisuals(); }
  void OnPointerDown(const PointerEvent& e) override;
  bool DragsFromPress() const override { return true; }
  void OnDrag(const PointerEvent& e) override;
  bool HandlesDrag() const override { return IsInteractable(); }

 private:
  float PointerFraction(const PointerEvent& e) const;  // along the track, 0..1 in the bar's direction
  float grabOffset_ = 0;
};

}  // namespace nl
