// Per-frame cost of animation and audio at the size of the house (about 60 animated doors, drawers and
// hatches, two dozen sound sources), and the cost of synthesising every clip at start.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<const AnimatorController> DoorController() {
  return ParseAnimatorController(nlohmann::json::parse(R"({
    "parameters": {"OpenDoor": "trigger"},
    "clips": {
      "Open": {"tracks": [{"rotation": [[0, 0, 0, 0], [1, 0, -95, 0]], "interp": "smooth", "relative": true}]},
      "Close": {"tracks": [{"rotation": [[0, 0, -95, 0], [0.8, 0, 0, 0]], "interp": "smooth", "relative": true}]}},
    "states": [
      {"name": "Closed", "transitions": [{"to": "Opening", "trigger": "OpenDoor"}]},
      {"name": "Opening", "clip": "Open", "transitions": [{"to": "Closing", "onEnd": true}]},
      {"name": "Closing", "clip": "Close", "transitions": [{"to": "Closed", "onEnd": true}]}]})"));
}

// range(0): animators in the scene; range(1): how many of them are swinging (the rest wait closed).
void BM_AnimateFrame(benchmark::State& state) {
  Scene scene;
  AnimationSystem& anim = InstallAnimation(scene, AnimationOptions{"."});
  auto ctl = DoorController();
  std::vector<Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& door = scene.CreateObject("Door" + std::to_string(i));
    Animator& a = door.AddComponent<Animator>();
    a.SetController(ctl);
    animators.push_back(&a);
  }
  int frame = 0;
  for (auto _ : state) {
    // Keep range(1) doors moving: re-trigger them as they come back to rest.
    if (frame++ % 120 == 0)
      for (int i = 0; i < state.range(1); ++i) animators[static_cast<size_t>(i)]->SetTrigger("OpenDoor");
    anim.OnAnimate(scene, kFrame);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimateFrame)->Args({60, 0})->Args({60, 4})->Args({60, 60});

// A frame of the audio system on the null backend: advancing the voices and pushing every source.
void BM_AudioFrame(benchmark::State& state) {
  Scene scene;
  auto sys = std::make_unique<AudioSystem>(std::make_unique<NullAudio>());
  AudioSystem& audio = *sys;
  scene.AddSubsystem(std::move(sys));
  audio.Clips().Add("loop", std::vector<float>(44100, 0.0f), 44100);
  for (int i = 0; i < state.range(0); ++i) {
    auto& s = scene.CreateObject("Speaker" + std::to_string(i)).AddComponent<AudioSource>();
    s.clip = "loop";
    s.loop = true;
    if (i % 2 == 0) s.Play();
  }
  for (auto _ : state) {
    audio.OnPollInput(scene);
    audio.OnPresent(scene);
  }
}
BENCHMARK(BM_AudioFrame)->Arg(24);

// Rendering every clip of assets/audio/clips.json: one after another, and their 16-bit copies on the
// clip library's workers as a real device's start makes them.
void BM_SynthesizeClips(benchmark::State& state) {
  const bool parallel = state.range(0) != 0;
  for (auto _ : state) {
    ClipLibrary lib;
    if (auto err = lib.LoadFile(DefaultClipsFile())) {
      state.SkipWithError(err->c_str());
      return;
    }
    if (parallel) {
      lib.RenderAll();
    } else {
      for (const std::string& n : lib.Names()) benchmark::DoNotOptimize(lib.Find(n)->Samples().data());
    }
  }
}
BENCHMARK(BM_SynthesizeClips)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nl

BENCHMARK_MAIN();
