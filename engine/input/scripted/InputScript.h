// Input scripts: plain-text files of timed touches, key presses and widget clicks, replayed through the
// scripted backend in the window or headless, so a session can be replayed and a reported bug
// reproduced. One event per line, "<seconds> <command> <arguments>"; '#' starts a comment:
//
//   1.50 down 0 200 150     finger 0 goes down at (200, 150): screen pixels, origin bottom-left
//   1.60 move 0 260 150     finger 0 moves
//   1.70 up 0               finger 0 is lifted (also: "cancel 0")
//   2.00 tap 640 360        a quick tap: down now, up in the next frame
//   2.50 key back           a key press: back, home, enter, backspace, w, a, s, d, up, down, left, right,
//                           e (action), c or ctrl (crouch)
//   3.00 keydown w          hold a key (the movement keys hold the pad finger) ...
//   4.00 keyup w            ... and let it go
//   5.00 click ButtonPlay   tap the centre of the named widget (the rest of the line is the name)
//   6.00 type 1987          text typed into the focused input field (the rest of the line)
//   7.00 stick 0 1          gamepad left stick x y (-1..1); "stick 0 0" lets go ("look x y": right stick)
//
// An event is delivered in the first frame whose time (the clock's Now) has reached it; lines may come
// in any order of time and keep their order among equal times.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"

namespace nl {

class Input;
class Scene;

struct InputScriptEntry {
  enum class Command { Down, Move, Up, Cancel, Tap, Key, KeyDown, KeyUp, Click, Type, Stick, Look, Call };
  double time = 0;    // seconds since start
  Command command = Command::Tap;
  int finger = 0;
  Vec2 position;      // pixels, or stick axes
  Key key = Key::Back;
  std::string text;   // widget name, typed text, or the object of a call
  std::string call;   // "Class.Operation" of a call
  std::string arg;    // its argument as written, or empty
  int line = 0;       // for messages
};

struct InputScript {
  std::string name;  // file name, for messages
  std::vector<InputScriptEntry> entries;  // sorted by time, stable
};

// Parses a script; on a mistake returns the message "<name>:<line>: ...".
std::optional<std::string> ParseInputScript(const std::string& text, const std::string& name, InputScript& out);

// Feeds a parsed script to an Input, one frame at a time.
class InputScriptPlayer : public InputReplay {
 public:
  explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}
  // Queues every event due at `now` on the scripted backend; `call` lines run on `scene`.
  void Emit(double now, Input& input, Scene* scene = nullptr) override;
  bool Finished() const override { return next_ >= script_.entries.size(); }
  const std::vector<std::string>& Errors() const override { return errors_; }

 private:
  InputScript script_;
  size_t next_ = 0;
  std::vector<std::string> errors_;
};


}  // namespace nl
