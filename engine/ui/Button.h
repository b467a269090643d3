// A button. A finger that goes down on it fires onPress, lifting that finger fires onRelease (always,
// even if the button was hidden meanwhile, so a hold never stays stuck), and lifting it over the button
// fires onClick after onRelease. A button that is not interactable takes no press.
#pragma once

#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponentOf.h"

namespace nl {

class Button : public UiComponentOf<Button, Selectable> {
 public:
  EventList onClick;
  EventList onPress;
  EventList onRelease;

  // Clicks it from code (replays, tests): onClick when interactable.
  void Click();

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
};

}  // namespace nl
