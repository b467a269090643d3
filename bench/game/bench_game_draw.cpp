// What the house costs to draw: the whole game on a real GL context (SDL's offscreen driver, Mesa's
// llvmpipe on a machine without a GPU) at 1280 x 720, for the menu view behind the main menu and for
// the first view of a run from the player's eyes, at the lowest and the highest quality. The draw-call
// counters are the renderer's own count of the last frame, per pass (mesh, shadow, post, overlay,
// particle; drawCalls is their sum), with the merged meshes alive (static colour and shadow batches,
// moving objects merged by part); the time is one drawn frame including the wait for the GPU (on
// llvmpipe that is the CPU rasterising, not a phone's GPU).
//
//   build/bench/game/bench_game_draw [--level FILE] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/game/GameSession.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace nl::bench {
namespace {

enum View { kMenu = 0, kInHouse = 1 };

void BM_DrawnFrame(benchmark::State& state) {
  const int quality = static_cast<int>(state.range(0));
  const bool inHouse = state.range(1) == kInHouse;
  SessionOptions options;
  options.offscreen = true;
  options.quality = quality;
  options.difficulty = 1;
  GameSession session(options);
  if (auto error = session.Launch()) {
    state.SkipWithError(error->c_str());
    return;
  }
  Renderer* renderer = session.GetScene().Get<Renderer>();
  if (!renderer || !renderer->IsGpu()) {
    state.SkipWithError("no GL context (SDL's offscreen driver is missing)");
    return;
  }
  session.Frames(30);  // the menu is up and the fade has settled
  if (inHouse) {
    if (auto error = session.Play()) {
      state.SkipWithError(error->c_str());
      return;
    }
    session.Frames(60);  // the fade-in ends; the player stands at the start
  }
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  for (auto _ : state) {
    session.Frames(1);
    renderer->ReadFrame(pixels, width, height);  // waits for the frame to be finished
  }
  const RenderStats& s = renderer->Stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["mesh"] = s.meshDrawCalls;
  state.counters["shadow"] = s.shadowDrawCalls;
  state.counters["particle"] = s.particleDrawCalls;
  state.counters["post"] = s.postDrawCalls;
  state.counters["overlay"] = s.overlayDrawCalls;
  state.counters["triangles"] = s.triangles;
  state.counters["culled"] = s.culled;
  state.counters["batches"] = s.staticBatches;
  state.counters["shadowBatches"] = s.shadowBatches;
  state.counters["movingGroups"] = s.movingGroups;
  state.counters["renderWidth"] = s.renderWidth;
  state.counters["quality"] = renderer->GetQualityLevel();
}
BENCHMARK(BM_DrawnFrame)
    ->ArgNames({"quality", "inHouse"})
    ->Args({0, kMenu})
    ->Args({5, kMenu})
    ->Args({0, kInHouse})
    ->Args({5, kInHouse})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nl::bench

int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  nl::bench::GameSession::TakeLevelOption(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
