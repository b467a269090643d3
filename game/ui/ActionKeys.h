// Desktop and gamepad keys for the gameplay buttons, on the controller object "Internal": the action key
// (E, the gamepad's south button) presses "ButtonOpen", or "ButtonHide" when only Hide can be pressed;
// the crouch key (C, left Ctrl, the gamepad's east button) presses "ButtonCrouch". A key presses a
// button only when a tap at the button's centre would reach it (shown, on a layer taking touches, not
// covered by a dialog), and runs the button's own click handlers, so a key does exactly what the
// on-screen button does. Main thread only.
#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace nl::game {

class ActionKeys : public ComponentOf<ActionKeys> {
 public:
  void Update() override;

  // Presses the named button as a tap at its centre would; false when a tap would not reach it.
  bool Press(std::string_view button);
};

}  // namespace nl::game
