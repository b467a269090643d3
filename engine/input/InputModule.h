// Setting up input for a scene: the one place that picks its backends. The scripted backend is always
// there (tests and replays write to it); the SDL backend joins for a window. Install input before the
// UI so touches are polled first each frame (the UI copes either way).
#pragma once

#include <optional>
#include <string>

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

// Reads and parses the input script at `path` (engine/input/scripted/InputScript.h) and makes the
// scene's Input replay it. Returns the error message, if any.
std::optional<std::string> LoadInputScript(Scene& scene, const std::string& path);

}  // namespace nl
