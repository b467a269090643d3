// Puts the Input subsystem into a scene: always the scripted backend, plus the SDL backend for a window.
// Install input before the UI so touches are polled first each frame (the UI copes either way).
#pragma once

#include "engine/core/Math.h"

namespace nl {

class Scene;
class Input;
class SdlInputBackend;

struct InputOptions {
  bool sdl = false;           // read the window's mouse, touch, keyboard and gamepad events
  Vec2 screenSize{1280, 720}; // pixels; the platform keeps it current through Input::SetScreenSize
};

Input& InstallInput(Scene& scene, const InputOptions& options = {});

// The SDL backend InstallInput created (nullptr when none); the platform feeds it the events it pumps.
SdlInputBackend* SdlBackendOf(Scene& scene);

}  // namespace nl
