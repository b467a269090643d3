#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace nl {

void Selectable::SetInteractable(bool on) {
  interactable = on;
  UpdateTint();
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return Object().GetComponent<Graphic>();
}

void Selectable::UpdateTint() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  if (transition == SelectableTransition::None) {
    g->SetTint(Color::White());
    return;
  }
  // A widget that is merely disabled keeps its last look; only "not interactable" shows as disabled.
  if (!interactable) g->SetTint(disabledColor);
  else if (IsPressed()) g->SetTint(pressedColor);
  else if (hovered_ || keyboardSelected_) g->SetTint(highlightedColor);
  else g->SetTint(normalColor);
}

void Selectable::OnDisable() {
  pressCount_ = 0;
  hovered_ = false;
  keyboardSelected_ = false;
  UpdateTint();
}

void SendMoveKeys(Selectable& widget, const Input& input) {
  // The walk keys move the selection, whichever keys the player gave them.
  auto pressed = [&](Key k, std::string_view walk) { return input.GetKeyDown(k) || input.GetActionDown(walk) ? 1 : 0; };
  const int dx = pressed(Key::Right, Input::kWalkRight) - pressed(Key::Left, Input::kWalkLeft);
  const int dy = pressed(Key::Up, Input::kWalkForward) - pressed(Key::Down, Input::kWalkBack);
  if (dx != 0 || dy != 0) widget.OnMoveKey(dx, dy);
}

}  // namespace nl
