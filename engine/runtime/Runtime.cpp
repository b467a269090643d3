#include "engine/runtime/Runtime.h"

#include <cstdlib>
#include <filesystem>

#include "engine/level/LevelLoader.h"
#include "engine/services/Analytics.h"

namespace nl {

namespace fs = std::filesystem;

std::string Runtime::DefaultPrefsDir() {
  if (const char* env = std::getenv("NIGHTLATCH_PREFS_DIR"); env && *env) return env;
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
  else base = ".";
  return base + "/Orvik/Nightlatch";
}

std::string AssetsDir() {
  if (const char* env = std::getenv("NIGHTLATCH_ASSETS"); env && *env) return env;
  if (fs::exists("assets/levels")) return "assets";
#ifdef NL_SOURCE_ASSETS_DIR
  return NL_SOURCE_ASSETS_DIR;
#else
  return "assets";
#endif
}

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)), scene_(std::make_unique<Scene>()), loop_(*scene_) {
  Scene& scene = *scene_;
  scene.SetRegistry(&registry_);
  scene.GetRandom().Seed(options_.seed);

  std::string dir = options_.prefsDir.empty() ? DefaultPrefsDir() : options_.prefsDir;
  prefsFile_ = (fs::path(dir) / "prefs.json").string();
  scene.GetPrefs().Open(prefsFile_);
  scene.AddSubsystem(std::make_unique<Analytics>((fs::path(dir) / "analytics.jsonl").string()));

  if (options_.registerGame) options_.registerGame(registry_);
}

Runtime::~Runtime() {
  Scene& scene = *scene_;
  // Whatever the game wrote and did not save yet is kept when the game ends.
  if (scene.GetPrefs().Dirty()) scene.GetPrefs().Save();
  scene.Shutdown();
}

std::optional<std::string> Runtime::LoadLevel(const std::string& path) {
  LevelLoader loader(*scene_, registry_);
  return loader.LoadFile(path);
}

}  // namespace nl
