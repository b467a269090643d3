/*
 * Tries the SDL backend unless Null mode is asked for, and uses a NullPlatform whenever that
 * yields nothing. The chosen platform is moved into the scene, and callers get a reference to it
 * there.
 */
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/platform/PlatformModule.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace nl {

Platform& InstallPlatform(Scene& scene, const PlatformOptions& options) {
  std::unique_ptr<Platform> platform;
  if (options.mode != PlatformMode::Null) {
    std::string error;
    platform = SdlPlatform::Create(options, error);
    if (!platform) std::fprintf(stderr, "nightlatch: %s; running without a window\n", error.c_str());
  }
  if (!platform) platform = std::make_unique<NullPlatform>(options);
  return static_cast<Platform&>(scene.AddSubsystem(std::move(platform)));
}

}  // namespace nl
