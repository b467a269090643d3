/*
 * Forwards presses, releases and clicks to the button's events. Click, called from code, checks
 * IsInteractable itself; the pointer handlers invoke their events directly.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"

namespace nl {

void Button::Click() {
  if (IsInteractable()) onClick.Invoke(GetScene(), &Object());
}

void Button::OnPointerDown(const PointerEvent&) { onPress.Invoke(GetScene(), &Object()); }
void Button::OnPointerUp(const PointerEvent&) { onRelease.Invoke(GetScene(), &Object()); }
void Button::OnPointerClick(const PointerEvent&) { onClick.Invoke(GetScene(), &Object()); }

}  // namespace nl
