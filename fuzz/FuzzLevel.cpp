// The level loader over any text: every engine and game component class is known, includes and prefab
// files resolve against the real assets, and nothing is awoken (the loader alone is under test).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/AssetPath.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/level/LevelLoader.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameModule.h"

namespace {

const nl::ComponentRegistry& Registry() {
  static const nl::ComponentRegistry* reg = [] {
    auto* r = new nl::ComponentRegistry;
    nl::RegisterPhysicsComponents(*r);
    nl::RegisterNavComponents(*r);
    nl::RegisterAnimComponents(*r);
    nl::RegisterAudioComponents(*r);
    nl::RegisterRenderComponents(*r);
    nl::RegisterUiComponents(*r);
    nl::game::RegisterGameComponents(*r);
    return r;
  }();
  return *reg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string levels = nl::AssetsDir() + "/levels";
  nl::Scene scene;
  scene.SetRegistry(&Registry());
  scene.BeginLoading();  // loaded objects stay asleep: no subsystem is installed
  nl::LevelLoader loader(scene, Registry());
  (void)loader.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", levels);
  return 0;
}
