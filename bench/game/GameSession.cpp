/*
 * Runs the real game on a private, freshly written preference folder and presses its buttons by
 * name through the class registry. Constructing a session fixes its folder and level; Launch()
 * then writes the preferences, builds the runtime on them and loads the level. Invoke()
 * dereferences that runtime unchecked, so Launch() has to come first. The command-line level sits
 * in one process-wide string, read when a session is constructed, so the option must be taken
 * before that.
 */
#include "bench/game/GameSession.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "game/GameModule.h"

namespace nl::bench {

namespace fs = std::filesystem;

namespace {

std::string& LevelOverride() {
  static std::string level;
  return level;
}

}  // namespace

std::string GameSession::DefaultLevel() {
  return LevelOverride().empty() ? AssetsDir() + "/levels/house.json" : LevelOverride();
}

// Compacts argv in place: {"b", "--level", "x.json", "--v"} becomes {"b", "--v"} with argc 2. If
// the option is repeated the last one wins; a trailing "--level" without a value stays in argv.
void GameSession::TakeLevelOption(int& argc, char** argv) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
      LevelOverride() = argv[++i];
    } else if (std::strncmp(argv[i], "--level=", 8) == 0) {
      LevelOverride() = argv[i] + 8;
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  argv[argc] = nullptr;
}

GameSession::GameSession(SessionOptions options) : options_(std::move(options)) {
  // The process id keeps concurrent processes apart, the counter the sessions within one.
  static std::atomic<int> counter{0};
  prefsDir_ = (fs::temp_directory_path() /
               ("nightlatch-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                  .string();
  if (options_.level.empty()) options_.level = DefaultLevel();
}

GameSession::~GameSession() {
  runtime_.reset();  // saves the prefs on the way out, so the folder goes after
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(prefsDir_, ignored);
}

std::optional<std::string> GameSession::Launch() {
  // On a relaunch the old runtime saves its prefs as it dies, so it must go before the folder is
  // emptied.
  runtime_.reset();
  fs::remove_all(prefsDir_);
  fs::create_directories(prefsDir_);
  {
    // A returning player: the first-launch calibration is behind them, so the menu comes up at once.
    Prefs p;
    p.Open((fs::path(prefsDir_) / "prefs.json").string());
    p.SetInt("orvik_QualityTested", 1);
    p.SetInt("orvik_qsLevel", options_.quality);
    p.SetInt("orvik_qsLevelMax", 5);
    p.SetInt("orvik_difficulty", options_.difficulty);
    p.SetInt("orvik_firstTime", 1);
    p.SetInt("orvik_SoundEnabled", 1);
    if (!p.Save()) return "cannot write the preferences in " + prefsDir_;
  }
  RuntimeOptions o;
  o.headless = !options_.offscreen;
  o.offscreen = options_.offscreen;
  o.nullAudio = options_.nullAudio;
  o.seed = options_.seed;
  o.prefsDir = prefsDir_;
  o.registerGame = nl::game::RegisterGameComponents;
  using Steady = std::chrono::steady_clock;
  const auto t0 = Steady::now();
  runtime_ = std::make_unique<Runtime>(o);
  const auto t1 = Steady::now();
  if (const auto& error = runtime_->StartupError()) return *error;
  auto error = runtime_->LoadLevel(options_.level);
  const auto t2 = Steady::now();
  // Recorded even when the level fails to load; a startup error has already returned, leaving the
  // earlier figures.
  buildSeconds_ = std::chrono::duration<double>(t1 - t0).count();
  loadSeconds_ = std::chrono::duration<double>(t2 - t1).count();
  return error;
}

std::optional<std::string> GameSession::Invoke(const std::string& objectName, const std::string& className,
                                               const std::string& operation) {
  const ClassInfo* info = runtime_->Registry().Find(className);
  if (!info) return "no class " + className + " is registered";
  const OperationInfo* op = info->FindOperation(operation);
  if (!op) return className + " has no operation " + operation;
  SceneObject* object = GetScene().Find(objectName);
  if (!object) return options_.level + ": no object named \"" + objectName + "\"";
  Component* component = info->findOn(*object);
  if (!component) return options_.level + ": \"" + objectName + "\" has no " + className;
  op->call(*component, Value{});
  return std::nullopt;
}

}  // namespace nl::bench
