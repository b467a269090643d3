// Puts the engine together: a Scene with its subsystems (headless or windowed backends), the component
// registry with every library's classes (and the game's, through a callback), the level, and the
// frame loop. The app and the end-to-end tests both run the game through this.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AssetPath.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace nl {

struct RuntimeOptions {
  bool headless = true;        // no window, null renderer and audio, scripted input
  bool offscreen = false;       // a real GL context with no display (SDL's offscreen driver)
  bool fullscreen = false;
  bool nullAudio = false;      // no sound device even with a window
  int windowWidth = 1280;      // pixels
  int windowHeight = 720;
  uint32_t seed = 1;
  std::string prefsDir;        // empty: $NIGHTLATCH_PREFS_DIR, else the platform's preference folder
  AppIdentity app;             // the product's name, organisation and version (window title, prefs folder)
  std::function<void(ComponentRegistry&)> registerGame;  // the game's component classes
  std::vector<PrefsKey> storedKeys;  // the game's stored keys: checked (and mended) when the store opens
  std::optional<Color> loadingCard;  // with a window: one frame of this colour as soon as it exists
  bool readableFrames = true;  // frames can be read back (screenshots); false: drawn straight to the window
};

// Runtime(options, RuntimeStart::PlatformFirst) makes the platform only (the window, and its loading
// card); StartRest() then builds everything else. A browser shows the card only once control goes
// back to the page, so its loop builds the rest in a later callback.
enum class RuntimeStart { Whole, PlatformFirst };

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options) : Runtime(std::move(options), RuntimeStart::Whole) {}
  Runtime(RuntimeOptions options, RuntimeStart start);
  ~Runtime();

  // The second half of a PlatformFirst start: preferences, services, input, physics, navigation,
  // animation, audio, the renderer and the UI, and the component classes. Nothing once done; loading
  // a level or running a frame before it calls it first.
  void StartRest();
  bool Started() const { return started_; }

  // Loads a level file; the message names the file and the JSON path of the first mistake.
  std::optional<std::string> LoadLevel(const std::string& path);
  void RunFrame(float dt) {
    if (!started_) StartRest();
    loop_.RunFrame(dt);
  }
  void RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) RunFrame(dt);
  }

  Scene& GetScene() { return *scene_; }
  ComponentRegistry& Registry() { return registry_; }
  FrameLoop& Loop() { return loop_; }
  const RuntimeOptions& Options() const { return options_; }
  const std::string& PrefsFile() const { return prefsFile_; }
  // A data file the engine reads at start (sound definitions, ...) that has a mistake, or nothing.
  // Known once the start is complete (StartRest).
  const std::optional<std::string>& StartupError() const { return startupError_; }

 private:
  RuntimeOptions options_;
  ComponentRegistry registry_;
  std::unique_ptr<Scene> scene_;
  FrameLoop loop_;
  std::string prefsDir_;
  std::string prefsFile_;
  std::optional<std::string> startupError_;
  bool started_ = false;
};

}  // namespace nl
