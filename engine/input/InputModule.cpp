/*
 * Builds the scene's Input with its backends and loads replay scripts into it. The backends are
 * added before the subsystem is handed to the scene, and a repeated install returns the Input
 * already there, ignoring the new options. A script loads only once that Input exists.
 */
#include "engine/input/InputModule.h"
#include "engine/core/FileBytes.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/InputScript.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/input/sdl/SdlInputBackend.h"

namespace nl {

Input& InstallInput(Scene& scene, const InputOptions& options) {
  if (Input* existing = scene.Get<Input>()) return *existing;
  auto input = std::make_unique<Input>();
  Input& ref = *input;
  ref.SetScreenSize(options.screenSize);
  auto scripted = std::make_unique<ScriptedInput>();
  // Taken before the move: Input keeps this raw pointer while its backend list owns the object.
  ref.SetScripted(scripted.get());
  ref.AddBackend(std::move(scripted));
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

std::optional<std::string> LoadInputScript(Scene& scene, const std::string& path) {
  std::optional<std::string> text = ReadFileBytes(path);
  if (!text) return path + ": cannot read the input script";
  InputScript script;
  // A script that fails to parse returns here, so a replay already running stays in place.
  if (auto err = ParseInputScript(*text, path, script)) return err;
  Input* input = scene.Get<Input>();
  if (!input) return path + ": the scene has no input subsystem to replay the script";
  input->PlayScript(std::make_unique<InputScriptPlayer>(std::move(script)));
  return std::nullopt;
}

}  // namespace nl
