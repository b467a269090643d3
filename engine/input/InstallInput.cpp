/*
 * Gives a scene its Input, with an SDL backend when the options ask for one, and later finds that
 * backend by its type.
 */
#include "engine/input/InstallInput.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInputBackend.h"

namespace nl {

Input& InstallInput(Scene& scene, const InputOptions& options) {
  // A repeated call returns the installed Input as it is; its options, sdl included, have no
  // effect.
  if (Input* existing = scene.Get<Input>()) return *existing;
  auto input = std::make_unique<Input>();
  Input& ref = *input;
  ref.SetScreenSize(options.screenSize);
  if (options.sdl) {
    auto sdl = std::make_unique<SdlInputBackend>();
    sdl->SetFallbackWindowSize(static_cast<int>(options.screenSize.x), static_cast<int>(options.screenSize.y));
    ref.AddBackend(std::move(sdl));
  }
  scene.AddSubsystem(std::move(input));
  return ref;
}

SdlInputBackend* SdlBackendOf(Scene& scene) {
  Input* input = scene.Get<Input>();
  return input ? input->Backend<SdlInputBackend>() : nullptr;
}

}  // namespace nl
