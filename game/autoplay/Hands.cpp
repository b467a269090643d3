/*
 * Turns finger gestures into input events and, when recording, into lines of a replayable script.
 * Gestures only queue events; Poll hands them to the game once it has let onPoll add its own. The
 * map of held fingers decides whether a move or a lift means anything.
 */
#include "game/autoplay/Hands.h"

#include <cmath>
#include <cstdio>

namespace nl::autoplay {

namespace {

// Held fingers and taps build their ids on different bases, so a tap never shares a pointer with a
// finger that is down. The unsigned cast keeps a negative finger number from spilling into the
// base.
uint64_t PointerOf(int finger) { return 0xA770'0000'0000'0000ull + static_cast<uint32_t>(finger); }

InputEvent PointerEvent(InputEvent::Type type, uint64_t pointer, Vec2 p, bool hasPosition = true) {
  InputEvent e;
  e.type = type;
  e.pointer = pointer;
  e.position = p;
  e.hasPosition = hasPosition;
  return e;
}

// Whole pixels, so the script's numbers are exactly what the game received.
Vec2 Whole(Vec2 p) { return {std::round(p.x), std::round(p.y)}; }

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
  return buf;
}

}  // namespace

// Each line is stamped with the time of the call, or 0 when no clock is set.
void Hands::Record(const std::string& line) {
  if (!recording) return;
  char t[40];
  std::snprintf(t, sizeof t, "%.9g ", now ? now() : 0.0);
  script_ += t;
  script_ += line;
  script_ += '\n';
}

void Hands::Comment(const std::string& line) {
  if (recording) script_ += "# " + line + "\n";
}

void Hands::Down(int finger, Vec2 pixels) {
  pixels = Whole(pixels);
  down_[finger] = pixels;
  queue_.push_back(PointerEvent(InputEvent::Type::PointerDown, PointerOf(finger), pixels));
  Record("down " + std::to_string(finger) + " " + Number(pixels.x) + " " + Number(pixels.y));
}

// Moving a finger that is not down presses it there. A move within the same whole pixel, such as
// 100.2 to 100.4, is neither sent nor recorded.
void Hands::Move(int finger, Vec2 pixels) {
  pixels = Whole(pixels);
  auto it = down_.find(finger);
  if (it == down_.end()) return Down(finger, pixels);
  if (it->second == pixels) return;
  it->second = pixels;
  queue_.push_back(PointerEvent(InputEvent::Type::PointerMove, PointerOf(finger), pixels));
  Record("move " + std::to_string(finger) + " " + Number(pixels.x) + " " + Number(pixels.y));
}

void Hands::Up(int finger) {
  if (!down_.erase(finger)) return;
  queue_.push_back(PointerEvent(InputEvent::Type::PointerUp, PointerOf(finger), {}, false));
  Record("up " + std::to_string(finger));
}

// Call it from onPoll: the press then goes out in that poll and the lift in the next, so the game
// sees the pointer down for a frame. Every tap gets a fresh id.
void Hands::Tap(Vec2 pixels, const std::string& note) {
  pixels = Whole(pixels);
  uint64_t pointer = 0xA771'0000'0000'0000ull + taps_++;
  queue_.push_back(PointerEvent(InputEvent::Type::PointerDown, pointer, pixels));
  pendingUps_.push_back(PointerEvent(InputEvent::Type::PointerUp, pointer, pixels));
  Record("tap " + Number(pixels.x) + " " + Number(pixels.y) + (note.empty() ? "" : "  # " + note));
}

void Hands::Type(const std::string& utf8) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  e.text = utf8;
  queue_.push_back(e);
  Record("type " + utf8);
}

Vec2 Hands::PositionOf(int finger) const {
  auto it = down_.find(finger);
  return it == down_.end() ? Vec2{} : it->second;
}

// Up erases from down_, so the finger numbers are copied first; erasing during the loop would
// invalidate its iterator.
void Hands::ReleaseAll() {
  std::vector<int> fingers;
  for (auto& [f, p] : down_) fingers.push_back(f);
  for (int f : fingers) Up(f);
}

void Hands::Poll(std::vector<InputEvent>& out) {
  // The lifts of last frame's taps come first, as the scripted backend delivers them.
  std::vector<InputEvent> ups = std::move(pendingUps_);
  // Emptied before onPoll runs, so lifts of taps made in the callback wait for the next poll.
  pendingUps_.clear();
  if (onPoll) onPoll();
  for (auto& e : ups) out.push_back(std::move(e));
  for (auto& e : queue_) out.push_back(std::move(e));
  queue_.clear();
}

}  // namespace nl::autoplay
