// An on/off switch. A click flips isOn; every change (click or SetIsOn) fires onValueChanged after the
// value is set, so a bound handler reads the new state. The checkmark graphic is shown at full alpha
// when on and at zero when off (it stays enabled either way: dialogs enable and disable it).
#pragma once

#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponentOf.h"

namespace nl {

class Toggle : public UiComponentOf<Toggle, Selectable> {
 public:
  bool isOn = false;
  Ref<Graphic> graphic;  // the checkmark
  EventList onValueChanged;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool on);              // fires onValueChanged when the value changes
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnPointerClick(const PointerEvent&) override;

 private:
  void ShowCheckmark();
};

}  // namespace nl
