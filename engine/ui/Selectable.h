// Base of the widgets a finger can act on (Button, Toggle, Slider, Scrollbar, InputField): whether it is
// interactable ("selectable"), and the colour tint it gives its target graphic in each state. The UI
// system calls the pointer hooks; widgets that are disabled or inactive get none, and those that are not
// interactable still stop the touch (it does not fall through to what lies below).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPointer.h"

namespace nl {

enum class SelectableTransition { None, ColorTint };

class Input;

class Selectable : public Component {
 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Graphic> targetGraphic;  // the graphic tinted; none: the first graphic on this object

  void SetInteractable(bool on);
  // Interactable, enabled and active: what a press needs.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  bool IsPressed() const { return pressCount_ > 0 && pointerInside_; }
  bool IsHovered() const { return hovered_; }

  Graphic* TargetGraphic() const;
  // Applies the tint of the current state to the target graphic.
  void UpdateTint();

  // Pointer hooks, called by the UI system.
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  // An arrow key while this widget has the keyboard (the last one pressed): dx, dy are -1, 0 or 1.
  // True when the widget used it.
  virtual bool OnMoveKey(int dx, int dy) { return false; }
  // Whether the arrow keys may come here once it is pressed (sliders).
  virtual bool TakesMoveKeys() const { return false; }

  // Press bookkeeping for the tint; the UI system calls these around the hooks above.
  void PressBegan() { ++pressCount_; UpdateTint(); }
  void PressEnded() { if (pressCount_ > 0) --pressCount_; UpdateTint(); }
  void SetPointerInside(bool inside) { pointerInside_ = inside; UpdateTint(); }
  void SetHovered(bool on) { hovered_ = on; UpdateTint(); }
  // Has the keyboard: drawn highlighted, as under the mouse.
  void SetKeyboardSelected(bool on) { keyboardSelected_ = on; UpdateTint(); }
  bool IsKeyboardSelected() const { return keyboardSelected_; }

  void OnEnable() override { UpdateTint(); }
  void OnDisable() override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& o)
      : Component(o), interactable(o.interactable), transition(o.transition), normalColor(o.normalColor),
        highlightedColor(o.highlightedColor), pressedColor(o.pressedColor), disabledColor(o.disabledColor),
        targetGraphic(o.targetGraphic) {}

 private:
  int pressCount_ = 0;
  bool pointerInside_ = true;
  bool hovered_ = false;
  bool keyboardSelected_ = false;
};

// Hands this frame's arrow keys (pressed down) to the widget that has the keyboard.
void SendMoveKeys(Selectable& widget, const Input& input);

}  // namespace nl
