/*
 * Locates the data folder and builds paths below it. The search runs on the first AssetsDir call
 * and its result is kept, so later changes to the environment variable have no effect.
 */
#include "engine/core/AssetPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace nl {

namespace fs = std::filesystem;

namespace {

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

std::string FindAssetsDir() {
  if (const char* env = std::getenv("NIGHTLATCH_ASSETS"); env && *env) return env;
  std::error_code ec;
  if (fs::path exe = ExecutablePath(); !exe.empty()) {
    // For /usr/bin/foo this tries /usr/bin/share/foo/assets, then /usr/bin/assets, then the same
    // pair under /usr.
    const fs::path installed = fs::path("share") / exe.filename() / "assets";
    fs::path dir = exe.parent_path();
    for (int up = 0; up <= 6 && !dir.empty(); ++up) {
      for (const fs::path& candidate : {dir / installed, dir / "assets"})
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
      // The root is its own parent, so climbing further would only repeat it.
      if (dir == dir.root_path()) break;
      dir = dir.parent_path();
    }
  }
  if (fs::is_directory("assets", ec)) return fs::absolute("assets", ec).string();
  return "assets";
}

}  // namespace

const std::string& AssetsDir() {
  static const std::string dir = FindAssetsDir();
  return dir;
}

std::string AssetPath(std::string_view relative) { return (fs::path(AssetsDir()) / relative).string(); }

}  // namespace nl
