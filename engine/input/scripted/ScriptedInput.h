// The scripted input backend: tests (and replayed scripts) put fingers down, move and lift them, press
// keys and type, frame by frame. Whatever is queued is delivered at the next poll, in call order.
//
//   auto& s = scene.Get<Input>()->Scripted();
//   s.Down(0, {200, 150});  runtime.RunFrame(dt);   // finger 0 Began
//   s.Move(0, {260, 150});  runtime.RunFrame(dt);   // Moved
//   s.Up(0);                runtime.RunFrame(dt);   // Ended
#pragma once

#include <string>
#include <vector>

#include "engine/input/InputBackend.h"

namespace nl {

class ScriptedInput : public InputBackend {
 public:
  // Fingers are numbered by the caller (any small integer); positions are screen pixels, bottom-left.
  void Down(int finger, Vec2 position);
  void Move(int finger, Vec2 position);
  void Up(int finger);
  void Up(int finger, Vec2 position);
  void Cancel(int finger);
  void CancelAll();
  // A quick tap: down at the next poll, up at the one after.
  void Tap(Vec2 position);

  void KeyDown(Key k);
  void KeyUp(Key k);
  void PressKey(Key k);  // down at the next poll, up at the one after
  // A physical key or pad button by its binding name ("W", "Pad A"), as the SDL backend reports it.
  void ControlDown(const std::string& control);
  void ControlUp(const std::string& control);
  void PressControl(const std::string& control);
  void Type(const std::string& utf8);
  void Hover(Vec2 position);
  void Scroll(float clicks);
  void PadStick(Vec2 axes);   // -1..1 each, y up; {0, 0} releases
  void LookStick(Vec2 axes);

  void Poll(std::vector<InputEvent>& out) override;
  void StartTextInput(const Rect&) override { textInput = true; }
  void StopTextInput() override { textInput = false; }
  bool textInput = false;  // whether an input field asked for the keyboard

  static uint64_t PointerOf(int finger) { return 0x5C00'0000'0000'0000ull + static_cast<uint32_t>(finger); }

 private:
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> later_;  // the second half of taps and key presses
  uint64_t nextTap_ = 0;
};

}  // namespace nl
