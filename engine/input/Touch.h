// What the game reads about fingers and keys: touches with an id, a position in screen pixels (origin at
// the bottom-left corner, y up) and a phase, and the few keys a phone has. Plain values, main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace nl {

enum class TouchPhase {
  Began,       // the finger went down this frame
  Moved,       // it moved since the last frame
  Stationary,  // it is down and did not move
  Ended,       // it was lifted this frame (listed once more, then gone)
  Canceled,    // the system took it away (the app went to the background)
};

struct Touch {
  int fingerId = 0;       // the lowest id not in use when the finger went down; reused afterwards
  Vec2 position;          // screen pixels, origin bottom-left, y up
  Vec2 deltaPosition;     // pixels moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Keys that arrive as key-down events. Back, Home, Enter, Backspace and Stats (F3) are fixed keys; the
// others come from scripts and tests: Up/Down/Left/Right hold the movement pad's virtual finger like
// the walk actions, and Action and Crouch press the game's action and crouch buttons. Real keys and
// pad buttons reach the game as controls bound to actions (KeyBindings.h).
// Stats: the frame-time overlay's switch (F3).
enum class Key : uint8_t { Back, Home, Enter, Backspace, Up, Down, Left, Right, Action, Crouch, Stats, Count };

const char* TouchPhaseName(TouchPhase p);

}  // namespace nl
