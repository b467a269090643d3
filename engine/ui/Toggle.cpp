/*
 * Keeps the checkmark's alpha in step with isOn: Awake and both setters go through ShowCheckmark,
 * and a click takes the notifying setter.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"

namespace nl {

void Toggle::ShowCheckmark() {
  if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn ? 1.0f : 0.0f, 0);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowCheckmark();
}

void Toggle::SetIsOn(bool on) {
  // An unchanged value stops here, so a handler that sets the same state again does not loop.
  if (isOn == on) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(GetScene(), &Object());
}

void Toggle::Awake() { ShowCheckmark(); }

void Toggle::OnPointerClick(const PointerEvent&) { SetIsOn(!isOn); }

}  // namespace nl
