// The SDL input backend: translates the window's SDL events into input events. The platform pumps SDL
// and hands every event to HandleEvent; Input polls the queue once per frame.
//   - the mouse's left button is one finger; mouse events SDL synthesises from touches are dropped
//   - touch fingers are identified by (touch device, finger); positions are normalised by SDL
//   - Escape and the phone's back key (AC_BACK) are Back, Home/AC_HOME are Home
//   - WASD and the arrows hold the movement keys (not while an input field takes text), a gamepad's
//     left stick moves the pad finger, its right stick and the right mouse button drag the look finger
//   - going to the background cancels every finger (SDL2 has no finger cancel of its own)
// It listens to the platform's SDL event pump once connected (the first input poll).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/platform/sdl/SdlEventListener.h"


namespace nl {

class SdlInputBackend : public InputBackend, public SdlEventListener {
 public:
  SdlInputBackend();
  ~SdlInputBackend() override;

  void HandleEvent(const SDL_Event& e);
  void OnSdlEvent(const SDL_Event& e) override { HandleEvent(e); }
  void Connect(Scene& scene) override;
  void Disconnect(Scene& scene) override;
  void Poll(std::vector<InputEvent>& out) override;
  void StartTextInput(const Rect& area) override;
  void StopTextInput() override;

  // Used when an event names no window SDL knows (tests feed synthetic events); pixels.
  void SetFallbackWindowSize(int w, int h) { fallbackW_ = w; fallbackH_ = h; }

  static constexpr uint64_t kMousePointer = 0x4D00'0000'0000'0000ull;

 private:
  void WindowSize(uint32_t windowId, int& w, int& h) const;
  void Push(InputEvent e) { queue_.push_back(std::move(e)); }

  std::vector<InputEvent> queue_;
  std::vector<SDL_GameController*> pads_;
  SdlEventSource* source_ = nullptr;
  bool leftDown_ = false;
  bool rightDown_ = false;
  bool textInput_ = false;
  int fallbackW_ = 1280, fallbackH_ = 720;
  float leftStick_[2] = {0, 0};
  float rightStick_[2] = {0, 0};
};

}  // namespace nl
