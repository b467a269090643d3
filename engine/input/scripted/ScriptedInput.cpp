/*
 * Collects input events from tests and scripts and hands them over in Poll. queue_ goes out at the
 * next Poll, and later_ then takes its place for the one after. Taps and presses put their down in
 * queue_ and their up in later_, so the two halves arrive in different polls.
 */
#include "engine/input/scripted/ScriptedInput.h"

namespace nl {

namespace {
InputEvent Pointer(InputEvent::Type t, uint64_t pointer, Vec2 p = {}) {
  InputEvent e;
  e.type = t;
  e.pointer = pointer;
  e.position = p;
  return e;
}
InputEvent KeyEvent(InputEvent::Type t, Key k) {
  InputEvent e;
  e.type = t;
  e.key = k;
  return e;
}
}  // namespace

void ScriptedInput::Down(int f, Vec2 p) { queue_.push_back(Pointer(InputEvent::Type::PointerDown, PointerOf(f), p)); }
void ScriptedInput::Move(int f, Vec2 p) { queue_.push_back(Pointer(InputEvent::Type::PointerMove, PointerOf(f), p)); }
void ScriptedInput::Up(int f) {
  InputEvent e = Pointer(InputEvent::Type::PointerUp, PointerOf(f));
  // No place was given for this lift, so the event is marked to keep its default position from
  // being read as a real one.
  e.hasPosition = false;
  queue_.push_back(e);
}
void ScriptedInput::Up(int f, Vec2 p) { queue_.push_back(Pointer(InputEvent::Type::PointerUp, PointerOf(f), p)); }
void ScriptedInput::Cancel(int f) { queue_.push_back(Pointer(InputEvent::Type::PointerCancel, PointerOf(f))); }
void ScriptedInput::CancelAll() { queue_.push_back(Pointer(InputEvent::Type::CancelAll, 0)); }

void ScriptedInput::Tap(Vec2 p) {
  // Each tap gets its own pointer number, so a new tap cannot be mixed up with one whose up is
  // still waiting. The high bits differ from those in PointerOf, which keeps taps apart from
  // numbered fingers too.
  uint64_t pointer = 0x5D00'0000'0000'0000ull + nextTap_++;
  queue_.push_back(Pointer(InputEvent::Type::PointerDown, pointer, p));
  later_.push_back(Pointer(InputEvent::Type::PointerUp, pointer, p));
}

void ScriptedInput::KeyDown(Key k) { queue_.push_back(KeyEvent(InputEvent::Type::KeyDown, k)); }
void ScriptedInput::KeyUp(Key k) { queue_.push_back(KeyEvent(InputEvent::Type::KeyUp, k)); }
void ScriptedInput::PressKey(Key k) {
  queue_.push_back(KeyEvent(InputEvent::Type::KeyDown, k));
  later_.push_back(KeyEvent(InputEvent::Type::KeyUp, k));
}

namespace {
InputEvent ControlEvent(InputEvent::Type t, const std::string& control) {
  InputEvent e;
  e.type = t;
  // Count means no fixed key; the control's name then says what was pressed.
  e.key = Key::Count;
  e.control = control;
  // The fixed keys come with their key, as from a keyboard.
  if (control == "Escape" || control == "Pad Back") e.key = Key::Back;
  if (control == "Return") e.key = Key::Enter;
  return e;
}
}  // namespace

void ScriptedInput::ControlDown(const std::string& c) { queue_.push_back(ControlEvent(InputEvent::Type::KeyDown, c)); }
void ScriptedInput::ControlUp(const std::string& c) { queue_.push_back(ControlEvent(InputEvent::Type::KeyUp, c)); }
void ScriptedInput::PressControl(const std::string& c) {
  queue_.push_back(ControlEvent(InputEvent::Type::KeyDown, c));
  later_.push_back(ControlEvent(InputEvent::Type::KeyUp, c));
}

void ScriptedInput::Type(const std::string& utf8) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  e.text = utf8;
  queue_.push_back(e);
}

void ScriptedInput::Hover(Vec2 p) { queue_.push_back(Pointer(InputEvent::Type::Hover, 0, p)); }

void ScriptedInput::Scroll(float clicks) {
  InputEvent e;
  e.type = InputEvent::Type::Scroll;
  e.delta = {0, clicks};
  queue_.push_back(e);
}

void ScriptedInput::PadStick(Vec2 a) {
  InputEvent e;
  e.type = InputEvent::Type::PadStick;
  e.delta = a;
  queue_.push_back(e);
}

void ScriptedInput::LookStick(Vec2 a) {
  InputEvent e;
  e.type = InputEvent::Type::LookStick;
  e.delta = a;
  queue_.push_back(e);
}

void ScriptedInput::Poll(std::vector<InputEvent>& out) {
  // Appends to out and leaves what it already holds.
  for (auto& e : queue_) out.push_back(std::move(e));
  // Ups from later_ now stand ahead of whatever is queued after this poll.
  queue_ = std::move(later_);
  // A moved-from vector has no guaranteed content, so it is cleared to keep an up from being
  // delivered twice.
  later_.clear();
}

}  // namespace nl
