#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"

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
  else if (hovered_) g->SetTint(highlightedColor);
  else g->SetTint(normalColor);
}

void Selectable::OnDisable() {
  pressCount_ = 0;
  hovered_ = false;
  UpdateTint();
}

}  // namespace nl
