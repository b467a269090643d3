// The automatic player's hands: the fingers it puts on the screen, as an input backend of its own, and
// the recording of every touch as an input script. Each frame the player decides first (Decide), then
// the Input subsystem polls this backend and the touches land in that same frame, exactly as the
// scripted backend would deliver the recorded lines at that frame's time. A tap goes down in one frame
// and up in the next, as the script's "tap" does. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputBackend.h"

namespace nl::autoplay {

class Hands : public InputBackend {
 public:
  // Finger numbers the player uses; the script writes them as they are.
  static constexpr int kPadFinger = 1;
  static constexpr int kLookFingerA = 2;
  static constexpr int kLookFingerB = 3;
  static constexpr int kHoldFinger = 4;

  // Called at every poll, before the fingers of this frame are handed over: the player's turn to act.
  std::function<void()> onPoll;
  // The clock's time of the frame being polled, for the recording.
  std::function<double()> now;

  void Down(int finger, Vec2 pixels);
  void Move(int finger, Vec2 pixels);
  void Up(int finger);
  void Tap(Vec2 pixels, const std::string& note = "");
  // Text typed into the focused input field.
  void Type(const std::string& utf8);
  bool IsDown(int finger) const { return down_.count(finger) > 0; }
  Vec2 PositionOf(int finger) const;
  // Lifts every finger (the end of a session).
  void ReleaseAll();
  // True while a tap's lift is still to come.
  bool TapPending() const { return !pendingUps_.empty(); }

  void Poll(std::vector<InputEvent>& out) override;

  // The script of everything the hands did, and whether to keep it.
  bool recording = false;
  const std::string& Script() const { return script_; }
  void Comment(const std::string& line);

 private:
  void Record(const std::string& line);
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> pendingUps_;
  std::map<int, Vec2> down_;
  uint64_t taps_ = 0;
  std::string script_;
};

}  // namespace nl::autoplay
