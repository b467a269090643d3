// A slider over a range. Pressing sets the value under the finger and dragging follows it; every change
// (by finger or SetValue) fires onValueChanged. The fill rectangle's anchors stretch to the value and the
// handle's anchors sit at it, inside the handle's parent (the slider itself when the handle has none).
// The value can be shown in a text; the fill and that text are switched on and off with the slider.
// While it has the keyboard (after a press), the arrow keys move it by keyStep (a twentieth of the
// range when 0; one at least with whole numbers).
#pragma once

#include "engine/core/EventList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponentOf.h"

namespace nl {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public UiComponentOf<Slider, Selectable>, public UiDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Ref<Text> valueText;   // shows the value with valueDecimals decimals
  int valueDecimals = 2;
  float keyStep = 0;
  EventList onValueChanged;

  float Value() const { return value; }
  void SetValue(float v);  // clamped (and rounded with wholeNumbers); notifies on change
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, n)); }
  void UpdateVisuals();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  bool TakesMoveKeys() const override { return true; }
  bool OnMoveKey(int dx, int dy) override;
  float KeyStep() const;
  void OnPointerDown(const PointerEvent& e) override { FollowPointer(e); }
  bool DragsFromPress() const override { return true; }
  void OnDrag(const PointerEvent& e) override { FollowPointer(e); }
  bool HandlesDrag() const override { return IsInteractable(); }

 private:
  float Clean(float v) const;
  void ShowParts(bool on);
  void FollowPointer(const PointerEvent& e);
};

}  // namespace nl
