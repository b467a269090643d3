// The renderer's cost per frame on a house-sized scene: two storeys of eight rooms, each with walls,
// floor, ceiling and furniture (static), doors and small items (dynamic), lamps, the moon and the
// ghost's mist. Prints the draw calls per frame with static batching on and off, and the frame time of
// the null backend (what a headless run pays) and of GL on SDL's offscreen driver (when available).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderModule.h"
#include "engine/platform/PlatformModule.h"

namespace nl {
namespace {

// Owns the scene and keeps plain pointers to the renderer and platform installed into it. The
// constructor fills the scene once; after that a benchmark calls Frame() and queries the renderer.
struct House {
  Scene scene;
  Renderer* renderer = nullptr;
  Platform* platform = nullptr;

  // Fills the scene before building the static batches, so both storeys are there to be batched. A
  // room gets twelve static boxes (floor, ceiling, two walls, eight pieces of furniture) and two
  // dynamic ones, so the sixteen rooms hold 192 static and 32 dynamic boxes.
  House(PlatformMode mode, bool batch, int quality) {
    platform = &InstallPlatform(scene, {.mode = mode, .windowWidth = 1280, .windowHeight = 720});
    renderer = &InstallRenderer(scene, {});
    renderer->SetQualityLevel(quality);
    const char* walls[] = {"wall_plaster", "wallpaper_green"};
    const char* furniture[] = {"dark_wood", "fabric_red", "linen", "metal"};
    for (int storey = 0; storey < 2; ++storey)
      for (int room = 0; room < 8; ++room) {
        // Rooms stand in a grid of four by two, with integer division picking the row: room 6 on
        // storey 1 has x = 10, z = 5 and y = 3.
        float x = static_cast<float>(room % 4) * 5, z = static_cast<float>(room / 4) * 5, y = storey * 3.0f;
        Box({x, y - 0.05f, z}, {5, 0.1f, 5}, "floor_wood", true);
        Box({x, y + 2.95f, z}, {5, 0.1f, 5}, "ceiling_plaster", true);
        Box({x - 2.5f, y + 1.5f, z}, {0.1f, 3, 5}, walls[room % 2], true);
        Box({x, y + 1.5f, z - 2.5f}, {5, 3, 0.1f}, walls[room % 2], true);
        // Two rows of four: f = 6 gives column 2 and row 1, so the piece sits at x + 0.5, z + 1
        // and is "linen".
        for (int f = 0; f < 8; ++f)
          Box({x + static_cast<float>(f % 4) - 1.5f, y + 0.4f, z + static_cast<float>(f / 4) * 2 - 1},
              {0.8f, 0.8f, 0.6f}, furniture[f % 4], true);
        Box({x + 2.4f, y + 1.0f, z}, {0.05f, 2, 0.9f}, "door_wood", false);
        Box({x, y + 0.85f, z + 1}, {0.1f, 0.05f, 0.1f}, "brass", false);
        SceneObject& lamp = scene.CreateObject("Lamp");
        lamp.GetTransform().SetPosition({x, y + 2.6f, z});
        Light& l = lamp.AddComponent<Light>();
        l.type = LightType::Point;
        l.color = {1, 0.75f, 0.45f, 1};
        l.range = 5;
      }
    SceneObject& moon = scene.CreateObject("Directional Light");
    moon.GetTransform().SetEulerAngles({50, -30, 0});
    moon.AddComponent<Light>().shadows = true;
    SceneObject& mist = scene.CreateObject("EnemyParticles");
    mist.GetTransform().SetPosition({5, 1.2f, 5});
    mist.AddComponent<ParticleEffect>();
    SceneObject& cam = scene.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({2, 1.6f, -1});
    cam.GetTransform().SetEulerAngles({5, 30, 0});
    cam.AddComponent<Camera>();
    cam.AddComponent<BloomEffect>().SetEnabled(quality == 5);
    if (batch) renderer->BuildStaticBatches();
  }

  void Box(Vec3 p, Vec3 size, const char* material, bool isStatic) {
    SceneObject& o = scene.CreateObject("Box");
    o.GetTransform().SetPosition(p);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.size = size;
    r.material = material;
    r.isStatic = isStatic;
  }

  // Calls the hooks by hand, with the renderer's present before the platform's. The step is a
  // fixed 1/60 s, so what is animated does not depend on how fast the benchmark runs.
  void Frame() {
    renderer->OnAnimate(scene, 1.0f / 60.0f);
    renderer->OnRender(scene);
    renderer->OnPresent(scene);
    platform->OnPresent(scene);
  }
};

// Assigns the counters instead of summing them, so they show the Stats() left by the last frame
// and not a total over the iterations.
void Report(benchmark::State& state, const House& h) {
  state.counters["drawCalls"] = h.renderer->Stats().drawCalls;
  state.counters["meshDraws"] = h.renderer->Stats().meshDrawCalls;
  state.counters["batches"] = h.renderer->Stats().staticBatches;
}

void BM_NullFrame(benchmark::State& state) {
  House h(PlatformMode::Null, state.range(0) != 0, 3);
  // One frame outside the timed loop, so work done once on first use is not measured.
  h.Frame();
  for (auto _ : state) h.Frame();
  Report(state, h);
}
BENCHMARK(BM_NullFrame)->ArgName("batched")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GlFrame(benchmark::State& state) {
  static std::unique_ptr<House> h;  // one window for all runs
  // Destroys a House left from an earlier call before the next is made, so two never exist side by
  // side.
  h.reset();
  h = std::make_unique<House>(PlatformMode::Offscreen, state.range(1) != 0, static_cast<int>(state.range(0)));
  if (!h->renderer->IsGpu()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  h->Frame();
  for (auto _ : state) {
    h->Frame();
    std::vector<uint8_t> sync;  // wait for the GPU, so the time is the frame's and not the queue's
    int w, hgt;
    h->renderer->ReadFrame(sync, w, hgt);
  }
  Report(state, *h);
  h.reset();
}
// Each pair is {quality, batched}, read back as range(0) and range(1). The fixed 20 iterations
// replace the library's own choice.
BENCHMARK(BM_GlFrame)->ArgNames({"quality", "batched"})->Args({3, 0})->Args({3, 1})->Args({5, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace nl

int main(int argc, char** argv) {
  // The last argument, 0, keeps a driver already set in the environment. This has to come before a
  // House starts the platform, because SDL reads the variable when video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
