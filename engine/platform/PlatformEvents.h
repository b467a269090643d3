// What the platform tells the game about the application itself: the window changed size, the app went
// to the background or came back, the system language changed, the user asked to quit. Events are
// collected while the platform polls at the start of a frame (Platform::OnPollInput) and are readable for
// the rest of that frame (Platform::EventsThisFrame); listeners are called as each event arrives, still
// inside the poll. Main thread only.
//
// Raw device events (keys, mouse, fingers, gamepads) are not here: the input library receives them from
// the SDL backend through engine/platform/sdl/SdlEventListener.h, which only backend code may include.
#pragma once

namespace nl {

enum class PlatformEventType {
  Resized,             // window drawable size changed; width/height are the new screen size in pixels
  EnteredBackground,   // the app is hidden or minimised: pause, save, release touches, no GL calls
  EnteredForeground,   // back in front: resume
  LocaleChanged,       // the system language may differ now (Platform::SystemLanguage)
  QuitRequested,       // window closed or Platform::Quit() called; the app ends after this frame
};

struct PlatformEvent {
  PlatformEventType type = PlatformEventType::Resized;
  int width = 0;   // Resized: screen pixels
  int height = 0;
};

// Subscribe with Platform::AddListener; remove before the listener dies (or in OnShutdown).
class PlatformEventListener {
 public:
  virtual ~PlatformEventListener() = default;
  virtual void OnPlatformEvent(const PlatformEvent& event) = 0;
};

}  // namespace nl
