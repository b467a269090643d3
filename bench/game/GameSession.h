// A launched game for the whole-game benchmarks: the real runtime with every engine and game class,
// a throw-away preference folder holding the settings a returning player has (calibration done, a
// chosen quality and difficulty), the house loaded, and the buttons pressed through the registry the
// way the level's bindings press them. Main thread only; one session per runtime.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Runtime.h"

namespace nl::bench {

struct SessionOptions {
  std::string level;        // empty: the house (assets/levels/house.json)
  int quality = 3;          // stored graphics quality, 0..5
  int difficulty = 3;       // stored difficulty, 0..3 (3: the ghost chases anywhere in the house)
  bool offscreen = false;   // a real GL context on SDL's offscreen driver instead of the null renderer
  bool nullAudio = true;    // false: OpenAL Soft (its null device when ALSOFT_DRIVERS=null)
  uint32_t seed = 1;
};

class GameSession {
 public:
  explicit GameSession(SessionOptions options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Builds the runtime and loads the level; returns the first mistake (a data file, a load error).
  std::optional<std::string> Launch();

  // What the last Launch() spent building the runtime and loading the level (navigation mesh
  // included), seconds of wall time.
  double BuildSeconds() const { return buildSeconds_; }
  double LoadSeconds() const { return loadSeconds_; }

  Runtime& GetRuntime() { return *runtime_; }
  Scene& GetScene() { return runtime_->GetScene(); }
  void Frames(int n) { runtime_->RunFrames(n, kFrame); }

  // Calls `className.operation` on the first such component of the object named `objectName`, as an
  // event binding would; returns what was missing, or nothing when the call was made.
  std::optional<std::string> Invoke(const std::string& objectName, const std::string& className,
                                    const std::string& operation);
  // The Play button's call.
  std::optional<std::string> Play() { return Invoke("Internal", "GameplayControls", "OnPlayClick"); }

  static constexpr float kFrame = 1.0f / 60.0f;  // seconds: the phone's frame

  // The level the sessions load: the house unless `--level FILE` is given on the command line
  // (the option is removed from argv so Google Benchmark does not see it).
  static std::string DefaultLevel();
  static void TakeLevelOption(int& argc, char** argv);

 private:
  SessionOptions options_;
  std::string prefsDir_;
  std::unique_ptr<Runtime> runtime_;
  double buildSeconds_ = 0, loadSeconds_ = 0;
};

}  // namespace nl::bench
