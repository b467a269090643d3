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
  const int dx = (input.GetKeyDown(Key::Right) ? 1 : 0) - (input.GetKeyDown(Key::Left) ? 1 : 0);
  const int dy = (input.GetKeyDown(Key::Up) ? 1 : 0) - (input.GetKeyDown(Key::Down) ? 1 : 0);
  if (dx != 0 || dy != 0) widget.OnMoveKey(dx, dy);
}

}  // namespace nl
