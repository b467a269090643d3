// Ray casts, sphere overlaps and path queries through our physics and navigation layer and directly on
// the same Bullet world and Detour mesh, then each pair's ratio ours / bare (goal: 1.3 or less).
// The pairs run interleaved in rounds (ours then bare, then bare then ours, ...) and each ratio is the
// median of the rounds' ratios: run in order, whatever ran second met a warmer or a busier machine,
// which read as a path ratio of 1.3 that was 1.0 interleaved.  [--rounds N, default 5]
//
// The scene is the physics fixture level furnished with a few hundred static boxes on two layers and
// a trigger volume per ten boxes, so the broadphase has work to do. Queries come from fixed tables
// drawn once with a fixed seed; both sides run exactly the same queries.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/level/LevelLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/detour/DetourNavigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/BulletPhysicsWorld.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/PhysicsModule.h"

namespace nl {
namespace {

struct Ray {
  Vec3 origin, dir;
  float length;
  int mask;
};
struct Sphere {
  Vec3 centre;
  float radius;
  int mask;
};
struct PathQuery {
  Vec3 from, to;
};

struct World {
  ComponentRegistry registry;
  std::unique_ptr<Scene> scene;
  PhysicsWorld* physics = nullptr;
  NavMesh* nav = nullptr;
  std::vector<Ray> rays;
  std::vector<Sphere> spheres;
  std::vector<PathQuery> paths;

  World() {
    RegisterPhysicsComponents(registry);
    RegisterNavComponents(registry);
    scene = std::make_unique<Scene>();
    scene->SetRegistry(&registry);
    physics = &InstallPhysics(*scene);
    nav = &InstallNavigation(*scene);
    LevelLoader loader(*scene, registry);
    if (auto err = loader.LoadFile(NL_FIXTURE_LEVEL)) {
      std::fprintf(stderr, "%s\n", err->c_str());
      std::exit(1);
    }
    std::mt19937 rng(7);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    // Furniture: small boxes on the default and interactive layers, some triggers.
    for (int i = 0; i < 400; ++i) {
      SceneObject& o = scene->CreateObject("Prop" + std::to_string(i));
      o.SetLayer(i % 2 ? 8 : 0);
      o.GetTransform().SetPosition({uni(-5.8f, 5.8f), uni(0.1f, 2.6f), uni(-3.8f, 3.8f)});
      o.GetTransform().SetEulerAngles({0, uni(0, 360), 0});
      auto& box = o.AddComponent<BoxCollider>();
      box.size = {uni(0.1f, 0.5f), uni(0.1f, 0.5f), uni(0.1f, 0.5f)};
      box.isTrigger = i % 10 == 0;
    }
    FrameLoop(*scene).RunFrame(0.02f);

    const int masks[] = {kAllLayers, 1 << 8, 1 | (1 << 10)};
    for (int i = 0; i < 512; ++i) {
      Vec3 d{uni(-1, 1), uni(-0.5f, 0.5f), uni(-1, 1)};
      rays.push_back({{uni(-5.5f, 5.5f), uni(0.3f, 2.5f), uni(-3.5f, 3.5f)}, d.Normalized(), uni(1.0f, 8.0f),
                      masks[i % 3]});
    }
    for (int i = 0; i < 512; ++i)
      spheres.push_back({{uni(-5.5f, 5.5f), uni(0.3f, 2.5f), uni(-3.5f, 3.5f)}, uni(0.3f, 3.0f), masks[i % 3]});
    const Vec3 spots[] = {{-4, 0, -2}, {-4, 0, 2}, {-1, 0, 3}, {2, 0, -3}, {1, 0, 2}, {4, 3, 3}, {1.5f, 3, 2.8f}, {-2, 0, 0}};
    for (const Vec3& a : spots)
      for (const Vec3& b : spots)
        if (!(a == b)) paths.push_back({a, b});
  }
};

World& TheWorld() {
  static World w;
  return w;
}

// ---- rays ----

void BM_Raycast_Ours(benchmark::State& state) {
  World& w = TheWorld();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = w.rays[i++ % w.rays.size()];
    auto hit = w.physics->Raycast(r.origin, r.dir, r.length, r.mask);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_Raycast_Bare(benchmark::State& state) {
  World& w = TheWorld();
  btCollisionWorld& world = static_cast<BulletPhysicsWorld&>(w.physics->Backend()).World();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = w.rays[i++ % w.rays.size()];
    const btVector3 from = ToBt(r.origin), to = ToBt(r.origin + r.dir * (r.length + 0.01f));
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_collisionFilterGroup = -1;  // triggers carry an empty mask, so they drop out as in ours
    cb.m_collisionFilterMask = r.mask;
    world.rayTest(from, to, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
  }
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// ---- sphere overlaps ----

void BM_OverlapSphere_Ours(benchmark::State& state) {
  World& w = TheWorld();
  std::vector<Collider*> out;
  size_t i = 0, found = 0;
  for (auto _ : state) {
    const Sphere& s = w.spheres[i++ % w.spheres.size()];
    w.physics->OverlapSphere(s.centre, s.radius, s.mask, out);
    found += out.size();
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

struct BareOverlap : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  std::vector<const btCollisionObject*>* out;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* o = w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
    if (std::find(out->begin(), out->end(), o) == out->end()) out->push_back(o);
    return 0;
  }
};

void BM_OverlapSphere_Bare(benchmark::State& state) {
  World& w = TheWorld();
  btCollisionWorld& world = static_cast<BulletPhysicsWorld&>(w.physics->Backend()).World();
  btSphereShape sphere(1.0f);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  std::vector<const btCollisionObject*> out;
  size_t i = 0, found = 0;
  for (auto _ : state) {
    const Sphere& s = w.spheres[i++ % w.spheres.size()];
    sphere.setUnscaledRadius(s.radius);
    btTransform t = btTransform::getIdentity();
    t.setOrigin(ToBt(s.centre));
    probe.setWorldTransform(t);
    out.clear();
    BareOverlap cb;
    cb.self = &probe;
    cb.out = &out;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = s.mask;
    world.contactTest(&probe, cb);
    found += out.size();
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// ---- paths ----

void BM_Path_Ours(benchmark::State& state) {
  World& w = TheWorld();
  NavMeshPath path;
  size_t i = 0, corners = 0;
  for (auto _ : state) {
    const PathQuery& q = w.paths[i++ % w.paths.size()];
    w.nav->CalculatePath(q.from, q.to, path);
    corners += path.corners.size();
  }
  state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}

void BM_Path_Bare(benchmark::State& state) {
  World& w = TheWorld();
  auto& d = static_cast<DetourNavigation&>(w.nav->Backend());
  dtNavMeshQuery* query = d.Query();
  const dtQueryFilter& filter = d.Filter();
  dtPolyRef polys[DetourNavigation::kMaxPathPolys];
  float straight[DetourNavigation::kMaxPathPolys * 3];
  size_t i = 0, corners = 0;
  for (auto _ : state) {
    const PathQuery& q = w.paths[i++ % w.paths.size()];
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    bool over;
    query->findNearestPoly(&q.from.x, d.Extents(), &filter, &a, pa, &over);
    query->findNearestPoly(&q.to.x, d.Extents(), &filter, &b, pb, &over);
    int n = 0, count = 0;
    query->findPath(a, b, pa, pb, &filter, polys, &n, DetourNavigation::kMaxPathPolys);
    if (n > 0)
      query->findStraightPath(pa, pb, polys, n, straight, nullptr, nullptr, &count, DetourNavigation::kMaxPathPolys);
    corners += count;
    benchmark::DoNotOptimize(straight);
  }
  state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}

// One physics step of the furnished level with nothing moving but the fixture's bodies: the cost of
// keeping the world in step with the scene (poses, fields, triggers). No bare counterpart.
void BM_PhysicsStep(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) w.physics->OnPhysicsStep(*w.scene, 0.02f);
}

BENCHMARK(BM_PhysicsStep);

struct QueryPair {
  const char* name;
  void (*ours)(benchmark::State&);
  void (*bare)(benchmark::State&);
};
const QueryPair kPairs[] = {{"Raycast", BM_Raycast_Ours, BM_Raycast_Bare},
                            {"OverlapSphere", BM_OverlapSphere_Ours, BM_OverlapSphere_Bare},
                            {"Path", BM_Path_Ours, BM_Path_Bare}};

std::string RunName(const char* query, const char* side, int round) {
  return std::string("BM_") + query + "_" + side + "/round:" + std::to_string(round);
}

// Rounds of every pair, registered after BM_PhysicsStep so they run in this order.
void RegisterRounds(int rounds) {
  for (int r = 0; r < rounds; ++r)
    for (const QueryPair& q : kPairs) {
      const bool oursFirst = r % 2 == 0;
      for (int k = 0; k < 2; ++k) {
        const bool ours = (k == 0) == oursFirst;
        benchmark::RegisterBenchmark(RunName(q.name, ours ? "Ours" : "Bare", r).c_str(), ours ? q.ours : q.bare);
      }
    }
}

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nanos;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        nanos[r.benchmark_name()] = r.GetAdjustedRealTime();  // in the run's time unit (ns)
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace
}  // namespace nl

int main(int argc, char** argv) {
  int rounds = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--rounds") {
      rounds = std::max(1, std::atoi(argv[i + 1]));
      for (int k = i; k + 2 <= argc; ++k) argv[k] = argv[k + 2];  // not for Google Benchmark
      argc -= 2;
      break;
    }
  nl::RegisterRounds(rounds);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  nl::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-16s %12s %12s %8s %s\n", "query", "ours (ns)", "bare (ns)", "ratio", "(medians of the rounds)");
  bool allMet = true;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  for (const nl::QueryPair& q : nl::kPairs) {
    std::vector<double> ours, bare, ratios;
    for (int r = 0; r < rounds; ++r) {
      auto o = reporter.nanos.find(nl::RunName(q.name, "Ours", r));
      auto b = reporter.nanos.find(nl::RunName(q.name, "Bare", r));
      if (o == reporter.nanos.end() || b == reporter.nanos.end()) continue;
      ours.push_back(o->second);
      bare.push_back(b->second);
      ratios.push_back(o->second / b->second);
    }
    if (ratios.empty()) continue;
    double ratio = median(ratios);
    allMet = allMet && ratio <= 1.3;
    std::printf("%-16s %12.1f %12.1f %8.2f\n", q.name, median(ours), median(bare), ratio);
  }
  std::printf("goal: ours / bare <= 1.3 for each query: %s\n", allMet ? "met" : "NOT met");
  const nl::NavMesh& nav = *nl::TheWorld().nav;
  std::printf("navmesh of the fixture level: %d polygons, built in %.1f ms at level load\n", nav.PolygonCount(),
              nav.BuildMilliseconds());
  benchmark::Shutdown();
  return 0;
}
