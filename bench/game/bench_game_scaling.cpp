// How the headless frame grows with the scene: the chase of bench_game_frame with the house's building
// and furniture copied 1x, 2x and 4x far out of view (every copy is static, out of every camera's sight
// and out of the ghost's reach), and with 1, 4 and 16 ghosts (the extra ones copies of "Enemy" beside
// it, walking their own patrols). Each case times the same frames; the summary after the table prints
// what one more out-of-view object and one more ghost add to a frame (median of the thread's CPU time
// and of the wall time, per frame). The cases run in rounds, each round every case once, so a load
// on the machine that comes and goes falls on all of them alike.
//
//   build/bench/game/bench_game_scaling [--rounds N] [--frames N]
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/game/ChaseKeeper.h"
#include "bench/game/GameSession.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl::bench {
namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The roots of the house's walls, floors, stairs and furniture (assets/levels/house/building.json and
// furniture.json): everything static that a copy of the house needs.
const char* const kHouseRoots[] = {"Sienos", "Apdaila", "Grindys", "Laiptai", "Stogas", "Palepe", "Rusys", "Kiemas",
                                   "BaldaiAukstas1", "BaldaiAukstas2", "BaldaiPalepe", "BaldaiRusys", "BaldaiKiemas"};

struct Case {
  int copies = 1;  // of the house's static part, the original included
  int ghosts = 1;
  size_t objects = 0;
  std::vector<double> cpu, wall;  // per-round medians, seconds
};

// One session of a case: launched, copied, the chase running; returns the medians of `frames` frames.
bool RunCase(Case& c, int frames) {
  GameSession session({});
  if (auto error = session.Launch()) {
    std::fprintf(stderr, "bench_game_scaling: %s\n", error->c_str());
    return false;
  }
  Scene& scene = session.GetScene();
  session.Frames(2);
  for (int k = 1; k < c.copies; ++k)
    for (const char* name : kHouseRoots) {
      SceneObject* original = scene.Find(name);
      if (!original || original->Parent()) continue;
      SceneObject& copy = scene.Instantiate(*original);
      // 400 m east per copy: far beyond the cameras' far planes and the sun's shadow box.
      copy.GetTransform().SetPosition(original->GetTransform().Position() + Vec3{400.0f * static_cast<float>(k), 0, 0});
    }
  ChaseKeeper keeper(session);
  if (auto error = keeper.Begin()) {
    std::fprintf(stderr, "bench_game_scaling: %s\n", error->c_str());
    return false;
  }
  if (SceneObject* ghost = scene.Find("Enemy")) {
    for (int g = 1; g < c.ghosts; ++g) {
      SceneObject& copy = scene.Instantiate(*ghost);
      float a = 6.2832f * static_cast<float>(g) / static_cast<float>(c.ghosts);
      copy.GetTransform().SetPosition(ghost->GetTransform().Position() + Vec3{0.3f * std::cos(a), 0, 0.3f * std::sin(a)});
    }
  }
  for (int i = 0; i < 60; ++i) {  // a second before the clock starts: the copies settle
    session.Frames(1);
    keeper.Keep();
  }
  c.objects = scene.ObjectCount();
  Runtime& runtime = session.GetRuntime();
  std::vector<double> cpu, wall;
  for (int i = 0; i < frames; ++i) {
    const double c0 = ThreadSeconds(), w0 = WallSeconds();
    runtime.RunFrame(GameSession::kFrame);
    cpu.push_back(ThreadSeconds() - c0);
    wall.push_back(WallSeconds() - w0);
    keeper.Keep();
  }
  c.cpu.push_back(Median(cpu));
  c.wall.push_back(Median(wall));
  return true;
}

}  // namespace
}  // namespace nl::bench

int main(int argc, char** argv) {
  using namespace nl::bench;
  setenv("ALSOFT_DRIVERS", "null", 0);
  int rounds = 3, frames = 1200;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--frames")) frames = std::max(10, std::atoi(argv[++i]));
  }
  std::vector<Case> cases = {{1, 1}, {2, 1}, {4, 1}, {1, 4}, {1, 16}};
  for (int r = 0; r < rounds; ++r)
    for (Case& c : cases)
      if (!RunCase(c, frames)) return 1;

  std::printf("%-8s %-7s %-8s %-14s %-14s\n", "copies", "ghosts", "objects", "frame cpu us", "frame wall us");
  for (const Case& c : cases)
    std::printf("%-8d %-7d %-8zu %-14.1f %-14.1f\n", c.copies, c.ghosts, c.objects, Median(c.cpu) * 1e6,
                Median(c.wall) * 1e6);
  const Case &base = cases[0], &x4 = cases[2], &g16 = cases[4];
  const double extraObjects = static_cast<double>(x4.objects) - static_cast<double>(base.objects);
  // Per round, then the median of the rounds: each round's cases ran back to back.
  std::vector<double> perObjectCpu, perObjectWall, perGhostCpu, perGhostWall;
  for (int r = 0; r < rounds; ++r) {
    const size_t i = static_cast<size_t>(r);
    perObjectCpu.push_back((x4.cpu[i] - base.cpu[i]) / extraObjects);
    perObjectWall.push_back((x4.wall[i] - base.wall[i]) / extraObjects);
    perGhostCpu.push_back((g16.cpu[i] - base.cpu[i]) / 15.0);
    perGhostWall.push_back((g16.wall[i] - base.wall[i]) / 15.0);
  }
  std::printf("per out-of-view object: %.2f ns cpu, %.2f ns wall (1x to 4x, %.0f objects more)\n",
              Median(perObjectCpu) * 1e9, Median(perObjectWall) * 1e9, extraObjects);
  std::printf("per extra ghost: %.2f us cpu, %.2f us wall (1 to 16 ghosts)\n", Median(perGhostCpu) * 1e6,
              Median(perGhostWall) * 1e6);
  return 0;
}
