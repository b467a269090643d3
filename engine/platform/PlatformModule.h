// Setting up the platform for a scene: the one place that picks its backend (SDL or null).
#pragma once

#include "engine/platform/Platform.h"

namespace nl {

class Scene;

// Adds the platform subsystem of the given mode to the scene and returns it. A Windowed or Offscreen
// platform whose window or context cannot be created falls back to Null with a message on stderr, so
// the game still runs (headless).
Platform& InstallPlatform(Scene& scene, const PlatformOptions& options);

}  // namespace nl
