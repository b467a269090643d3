// A source of input events: the SDL backend (window, mouse, touch, keyboard, gamepad) or the scripted
// backend (tests and replayed sessions). The Input subsystem polls every backend once per frame.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace nl {

class Scene;

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Hooks the backend to its event source (the SDL backend to the platform's event pump); called at the
  // first poll after it was added, and at shutdown.
  virtual void Connect(Scene& scene) {}
  virtual void Disconnect(Scene& scene) {}
  // Appends the events that arrived since the last poll, in the order they happened.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
  // Typing for input fields: on phones this opens the on-screen keyboard. `area` is the field's rectangle
  // in screen pixels (bottom-left origin), so the keyboard can keep it visible.
  virtual void StartTextInput(const Rect& area) {}
  virtual void StopTextInput() {}
};

}  // namespace nl
