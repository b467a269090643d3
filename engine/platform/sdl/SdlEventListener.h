// Backend-only hook: lets another library's SDL backend (input, UI text entry) see every raw SDL event
// that the platform polls, in arrival order. Include this only from .cpp files or backend folders, never
// from a header game code can reach.
//
// Register on the platform subsystem when it runs the SDL backend:
//   if (auto* sdl = nl::SdlEvents(scene)) sdl->AddSdlEventListener(&myListener);
// and remove the listener before it is destroyed (Platform::OnShutdown removes none itself).
// The platform handles window, quit, background/foreground and F11 itself and still forwards those
// events, so a listener sees the whole stream. Main thread only.
#pragma once

#include <SDL.h>

namespace nl {

class Scene;

class SdlEventListener {
 public:
  virtual ~SdlEventListener() = default;
  // Called once at the start of each poll, before any event of that frame (even when none arrive).
  virtual void OnSdlFrameBegin() {}
  // Called for every event, in order, during the poll at the start of the frame.
  virtual void OnSdlEvent(const SDL_Event& event) = 0;
  // Called once after the last event of this frame's poll.
  virtual void OnSdlFrameEnd() {}
};

// The part of the SDL platform backend that other SDL backends talk to.
class SdlEventSource {
 public:
  virtual ~SdlEventSource() = default;
  virtual void AddSdlEventListener(SdlEventListener* listener) = 0;
  virtual void RemoveSdlEventListener(SdlEventListener* listener) = 0;
  virtual SDL_Window* Window() const = 0;  // nullptr when no window was created
};

// The scene's SDL event source, or nullptr when the platform is not the SDL backend (null/headless).
SdlEventSource* SdlEvents(Scene& scene);

}  // namespace nl
