// The raw events an input backend hands to the Input subsystem once per frame. Backends translate their
// library's events into these; Input turns them into touches, keys and the virtual fingers.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace nl {

struct InputEvent {
  enum class Type {
    PointerDown,    // pointer, position
    PointerMove,    // pointer, position
    PointerUp,      // pointer, position
    PointerCancel,  // pointer
    CancelAll,      // every finger is cancelled (the app went to the background)
    KeyDown,        // key and/or control
    KeyUp,          // key and/or control
    Text,           // text: UTF-8 typed while text input is on
    Hover,          // position: the mouse moved with no button held
    HoverLeave,     // the mouse left the window
    Scroll,         // delta.y: wheel clicks, positive away from the user
    PadStick,       // delta: gamepad left stick, each axis -1..1, y up
    LookStick,      // delta: gamepad right stick, each axis -1..1, y up
    LookDragBegin,  // the right mouse button went down
    LookDragMove,   // delta: mouse motion with the right button held (y up)
    LookDragEnd,    // the right mouse button went up
  };
  Type type = Type::PointerDown;
  uint64_t pointer = 0;     // backend's own id of a finger or of the mouse
  Vec2 position;            // screen pixels, bottom-left origin; 0..1 of the screen when `normalized`
  Vec2 delta;
  bool normalized = false;  // position/delta are fractions of the screen (converted by Input)
  bool hasPosition = true;  // PointerUp without a position keeps the finger's last one
  Key key = Key::Back;  // Key::Count: none, the event carries only a control
  std::string control;  // the physical key or pad button by name (KeyBindings.h); empty for none
  std::string text;
};

}  // namespace nl
