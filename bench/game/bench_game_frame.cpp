// The cost of one simulated frame of the whole game, headless: the house with every component, the
// physics, the navigation, the animation and the null audio, renderer and UI that keep their state.
// The headline is BM_ChaseFrame: a run at the hardest difficulty with the ghost chasing the player
// through the house while the player walks, timed frame by frame at the phone's 1/60 s; its median
// (counter `median_us`, wall time; `median_cpu_us` is the thread's own CPU time, steadier on a busy
// machine) is the figure to hold against the budget. BM_ChaseFramePhases runs the same
// frames through a copy of the frame loop's order and reports where the time goes. BM_MenuFrame is
// the idle menu behind which the game waits; BM_Launch splits a launch, headless and with GL, into
// building the runtime, loading the level (its navigation mesh loaded from the baked file beside it,
// or built when that is missing or stale), the first frame and the exit.
//
//   build/bench/game/bench_game_frame [--level FILE] [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "bench/game/ChaseKeeper.h"
#include "bench/game/GameSession.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Renderer.h"

namespace nl::bench {
namespace {

using Steady = std::chrono::steady_clock;

double Seconds(Steady::time_point a, Steady::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The main thread's own CPU time: on a shared machine the wall clock also counts the time other
// processes held the core, the thread's clock does not.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Quantile(std::vector<double>& v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// Median, 90th percentile and worst of per-frame wall times, and the median of the thread's CPU time
// per frame, in microseconds.
void ReportFrameTimes(benchmark::State& state, std::vector<double>& seconds, std::vector<double>& cpuSeconds) {
  if (seconds.empty()) return;
  state.counters["median_us"] = Quantile(seconds, 0.5) * 1e6;
  state.counters["p90_us"] = Quantile(seconds, 0.9) * 1e6;
  state.counters["max_us"] = seconds.back() * 1e6;
  state.counters["median_cpu_us"] = Quantile(cpuSeconds, 0.5) * 1e6;
}

std::unique_ptr<GameSession> LaunchOrSkip(benchmark::State& state, SessionOptions options) {
  auto session = std::make_unique<GameSession>(std::move(options));
  if (auto error = session->Launch()) {
    state.SkipWithError(error->c_str());
    return nullptr;
  }
  return session;
}

// Frames of a chase: the session and its keeper, warmed up past the first seconds of the run.
struct Chase {
  std::unique_ptr<GameSession> session;
  std::unique_ptr<ChaseKeeper> keeper;

  bool Start(benchmark::State& state) {
    session = LaunchOrSkip(state, {});
    if (!session) return false;
    session->Frames(2);
    keeper = std::make_unique<ChaseKeeper>(*session);
    if (auto error = keeper->Begin()) {
      state.SkipWithError(error->c_str());
      return false;
    }
    for (int i = 0; i < 60; ++i) {  // a second of chase before the clock starts
      session->Frames(1);
      keeper->Keep();
    }
    return true;
  }
  void Report(benchmark::State& state, int chasingFrames) const {
    state.counters["chasing"] = static_cast<double>(chasingFrames) / static_cast<double>(state.iterations());
    state.counters["escapes"] = keeper->Escapes();
    state.counters["restarts"] = keeper->Restarts();
    state.counters["objects"] = static_cast<double>(session->GetScene().ObjectCount());
    if (const Renderer* r = session->GetScene().Get<Renderer>()) {  // what the null backend would draw
      state.counters["meshDraws"] = r->Stats().meshDrawCalls;
      state.counters["culled"] = r->Stats().culled;
      state.counters["batches"] = r->Stats().staticBatches;
    }
  }
};

void BM_ChaseFrame(benchmark::State& state) {
  Chase chase;
  if (!chase.Start(state)) return;
  Runtime& runtime = chase.session->GetRuntime();
  std::vector<double> times, cpu;
  times.reserve(static_cast<size_t>(state.max_iterations));
  cpu.reserve(static_cast<size_t>(state.max_iterations));
  int chasing = 0;
  for (auto _ : state) {
    const double c0 = ThreadSeconds();
    const auto t0 = Steady::now();
    runtime.RunFrame(GameSession::kFrame);
    const auto t1 = Steady::now();
    cpu.push_back(ThreadSeconds() - c0);
    const double s = Seconds(t0, t1);
    state.SetIterationTime(s);
    times.push_back(s);
    chasing += chase.keeper->Chasing() ? 1 : 0;
    chase.keeper->Keep();
  }
  ReportFrameTimes(state, times, cpu);
  chase.Report(state, chasing);
}
// A minute of play: the same 3600 frames every run, so runs compare.
BENCHMARK(BM_ChaseFrame)->UseManualTime()->Iterations(3600)->Unit(benchmark::kMicrosecond);

// The frame loop's phases in the order FrameLoop::RunFrame runs them, each timed, with every
// subsystem's hook timed on its own. Keep it in step with engine/core/FrameLoop.cpp. The timers cost
// about 25 ns each, some 50 of them a frame: the phases add up to a little more than BM_ChaseFrame.
class PhasedFrame {
 public:
  explicit PhasedFrame(Scene& scene) : scene_(scene) {
    for (auto& s : scene_.Subsystems()) names_.push_back(ShortName(*s));
    totals_.assign(kScenePhases + kHooks * names_.size(), 0.0);
  }

  void Run(float realDelta) {
    Clock& clock = scene_.GetClock();
    const float dt = clock.BeginFrame(realDelta);
    Hooks(kInput, [&](Subsystem& s) { s.OnPollInput(scene_); });
    accumulator_ += dt;
    const float step = clock.FixedDeltaTime();
    while (accumulator_ + 1e-6f >= step) {
      accumulator_ -= step;
      clock.BeginFixedStep();
      Time(kFixedUpdate, [&] { scene_.RunFixedUpdates(); });
      Hooks(kStep, [&](Subsystem& s) { s.OnPhysicsStep(scene_, step); });
      clock.EndFixedStep();
    }
    if (accumulator_ < 0) accumulator_ = 0;
    Time(kStart, [&] { scene_.RunStarts(); });
    Time(kUpdate, [&] { scene_.RunUpdates(); });
    Time(kRoutines, [&] { scene_.Routines().ResumeAll(scene_); });
    Time(kLateUpdate, [&] { scene_.RunLateUpdates(); });
    Hooks(kAnimate, [&](Subsystem& s) { s.OnAnimate(scene_, dt); });
    Time(kDestroy, [&] { scene_.FlushDestroyed(); });
    Hooks(kRender, [&](Subsystem& s) { s.OnRender(scene_); });
    Hooks(kPresent, [&](Subsystem& s) { s.OnPresent(scene_); });
  }

  // Microseconds per frame of each phase that took any time, as counters.
  void Report(benchmark::State& state) const {
    static const char* scenePhases[kScenePhases] = {"fixedUpdate", "start", "update", "routines", "lateUpdate",
                                                    "destroy"};
    static const char* hooks[kHooks] = {"input", "step", "animate", "render", "present"};
    const double frames = static_cast<double>(state.iterations());
    auto put = [&](const std::string& name, double seconds) {
      if (seconds * 1e6 / frames >= 0.05) state.counters[name] = seconds * 1e6 / frames;
    };
    for (int p = 0; p < kScenePhases; ++p) put(scenePhases[p], totals_[static_cast<size_t>(p)]);
    for (int h = 0; h < kHooks; ++h)
      for (size_t i = 0; i < names_.size(); ++i) put(std::string(hooks[h]) + ":" + names_[i], totals_[Slot(h, i)]);
  }

 private:
  enum ScenePhase { kFixedUpdate, kStart, kUpdate, kRoutines, kLateUpdate, kDestroy, kScenePhases };
  enum Hook { kInput, kStep, kAnimate, kRender, kPresent, kHooks };

  size_t Slot(int hook, size_t subsystem) const { return kScenePhases + static_cast<size_t>(hook) * names_.size() + subsystem; }

  template <class F>
  void Time(size_t slot, F&& f) {
    const auto t0 = Steady::now();
    f();
    totals_[slot] += Seconds(t0, Steady::now());
  }
  template <class F>
  void Hooks(int hook, F&& f) {
    const auto& subsystems = scene_.Subsystems();
    for (size_t i = 0; i < subsystems.size(); ++i) Time(Slot(hook, i), [&] { f(*subsystems[i]); });
  }
  static std::string ShortName(const Subsystem& s) {
    int status = 0;
    char* full = abi::__cxa_demangle(typeid(s).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && full ? full : typeid(s).name();
    std::free(full);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
  }

  Scene& scene_;
  float accumulator_ = 0;
  std::vector<std::string> names_;  // of the scene's subsystems, in hook order
  std::vector<double> totals_;      // seconds: the scene phases, then each hook's subsystems
};

void BM_ChaseFramePhases(benchmark::State& state) {
  Chase chase;
  if (!chase.Start(state)) return;
  PhasedFrame frame(chase.session->GetScene());
  int chasing = 0;
  for (auto _ : state) {
    const auto t0 = Steady::now();
    frame.Run(GameSession::kFrame);
    state.SetIterationTime(Seconds(t0, Steady::now()));
    chasing += chase.keeper->Chasing() ? 1 : 0;
    chase.keeper->Keep();
  }
  frame.Report(state);
  chase.Report(state, chasing);
}
BENCHMARK(BM_ChaseFramePhases)->UseManualTime()->Iterations(3600)->Unit(benchmark::kMicrosecond);

void BM_MenuFrame(benchmark::State& state) {
  auto session = LaunchOrSkip(state, {});
  if (!session) return;
  session->Frames(60);
  Runtime& runtime = session->GetRuntime();
  std::vector<double> times, cpu;
  times.reserve(static_cast<size_t>(state.max_iterations));
  cpu.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const double c0 = ThreadSeconds();
    const auto t0 = Steady::now();
    runtime.RunFrame(GameSession::kFrame);
    const double s = Seconds(t0, Steady::now());
    cpu.push_back(ThreadSeconds() - c0);
    state.SetIterationTime(s);
    times.push_back(s);
  }
  ReportFrameTimes(state, times, cpu);
}
BENCHMARK(BM_MenuFrame)->UseManualTime()->Iterations(3600)->Unit(benchmark::kMicrosecond);

// Building the runtime, loading the level and the first menu frame, in milliseconds: headless (gl:0)
// and as the windowed game launches, with GL on SDL's offscreen driver and OpenAL (gl:1). The
// first launch of the process pays for what later ones find cached (materials, sound synthesis), so
// `first_*` are the figures a real launch sees. `navmesh_ms` is the part of the level's load that made
// its navigation mesh, `navmesh_baked` the share of launches that loaded it from the baked file (1: all
// of them), and `navmesh_build_ms` what building it from the level instead takes (once, untimed).
void BM_Launch(benchmark::State& state) {
  SessionOptions options;
  options.offscreen = state.range(0) != 0;
  options.nullAudio = !options.offscreen;
  double build = 0, load = 0, frame = 0, teardown = 0, navmesh = 0, baked = 0, rebuild = -1;
  double firstBuild = -1, firstLoad = -1, firstFrame = -1;
  for (auto _ : state) {
    auto session = std::make_unique<GameSession>(options);
    if (auto error = session->Launch()) {
      state.SkipWithError(error->c_str());
      return;
    }
    NavMesh* nav = session->GetScene().Get<NavMesh>();
    if (nav) {
      navmesh += nav->BuildMilliseconds();
      baked += nav->MeshSource() == NavMesh::Source::Baked ? 1 : 0;
    }
    const auto t0 = Steady::now();
    session->Frames(1);
    const auto t1 = Steady::now();
    if (nav && rebuild < 0) {
      nav->Build();  // what the launch would have spent without the baked file
      rebuild = nav->BuildMilliseconds();
    }
    const auto t2 = Steady::now();
    const double b = session->BuildSeconds(), l = session->LoadSeconds(), f = Seconds(t0, t1);
    session.reset();  // the exit, which a launch measured from outside the process also pays
    teardown += Seconds(t2, Steady::now());
    if (firstBuild < 0) firstBuild = b, firstLoad = l, firstFrame = f;
    build += b, load += l, frame += f;
    state.SetIterationTime(b + l + f);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["runtime_ms"] = build * 1e3 / n;
  state.counters["level_ms"] = load * 1e3 / n;
  state.counters["navmesh_ms"] = navmesh / n;  // of level_ms
  state.counters["navmesh_baked"] = baked / n;
  state.counters["navmesh_build_ms"] = rebuild;
  state.counters["frame_ms"] = frame * 1e3 / n;
  state.counters["exit_ms"] = teardown * 1e3 / n;
  state.counters["first_runtime_ms"] = firstBuild * 1e3;
  state.counters["first_level_ms"] = firstLoad * 1e3;
  state.counters["first_frame_ms"] = firstFrame * 1e3;
}
BENCHMARK(BM_Launch)->ArgName("gl")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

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
