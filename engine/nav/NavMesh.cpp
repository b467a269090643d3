/*
 * Turns the level's static colliders into a navigation mesh and moves the registered agents on it.
 * OnLevelLoaded either loads a baked file whose input hash still fits or builds afresh. Both
 * routes gather the geometry, stand the agents off, let the backend replace the mesh and then
 * place the agents again, so no agent follows a path into a mesh that is gone. Each agent's link
 * holds state made by the backend, which this class creates in Register and frees in Unregister or
 * OnShutdown.
 */
#include "engine/nav/NavMesh.h"
#include "engine/core/FileBytes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/BakedNavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavBackend.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace nl {

namespace fs = std::filesystem;

NavMesh::NavMesh(Scene& scene, std::unique_ptr<NavBackend> backend) : scene_(scene), impl_(std::move(backend)) {}

NavMesh::~NavMesh() = default;

struct NavMesh::Input {
  NavGeometry geometry;
  NavBuildSettings settings;
  bool Walkable() const { return std::find(geometry.walkable.begin(), geometry.walkable.end(), 1) != geometry.walkable.end(); }
};

NavMesh::Input NavMesh::Gather() const {
  Input in;
  bool haveSettings = false;
  scene_.ForEachDepthFirst([&](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    // The first active object in depth-first order that has a NavMeshSettings decides for the
    // whole scene and later ones are ignored. Without one, the defaults of NavBuildSettings apply.
    if (!haveSettings)
      if (NavMeshSettings* s = o.GetComponent<NavMeshSettings>()) {
        haveSettings = true;
        in.settings = {s->agentRadius, s->agentHeight, s->agentMaxClimb, s->agentMaxSlope,
                       s->cellSize,    s->cellHeight,  s->queryExtents};
      }
    for (Collider* c : o.GetComponents<Collider>()) {
      // Only static geometry: moving bodies and capsules are not part of the floor plan.
      if (!c->IsActiveAndEnabled() || c->isTrigger || c->navArea == NavArea::None) continue;
      if (c->AttachedRigidbody() || dynamic_cast<CharacterController*>(c)) continue;
      c->AppendWorldTriangles(in.geometry.vertices, in.geometry.triangles);
      // resize fills only the new entries, so earlier colliders keep their flags: with 12
      // triangles present and 12 more appended, 72 indices give 24 flags and the last 12 take this
      // collider's value. Geometry that is not walkable still goes in, flagged 0.
      in.geometry.walkable.resize(in.geometry.triangles.size() / 3, c->navArea == NavArea::Walkable ? 1 : 0);
    }
  });
  return in;
}

void NavMesh::StandAgentsOff() {
  // The agents' paths refer to the old mesh: they stand off it until placed on the new one.
  for (NavMeshAgent* a : agents_) {
    a->link_.state->onMesh = false;
    a->link_.state->hasPath = false;
  }
  // Cleared before the backend is asked for a mesh, so after a failure neither the source nor the
  // hash of the old mesh remains.
  source_ = Source::None;
  inputHash_ = 0;
}

void NavMesh::PlaceAgents() {
  lastError_.clear();
  // Iterates over a copy, so a change to agents_ during Warp cannot break the loop. Warp gets the
  // point on the ground, not the object's origin: an object at height 1.0 with a baseOffset of 0.9
  // is placed from 0.1.
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_))
    if (a->link_.state && a->IsActiveAndEnabled()) a->Warp(a->GetTransform().Position() - Vec3{0, a->baseOffset, 0});
}

bool NavMesh::BuildFrom(const Input& in) {
  StandAgentsOff();
  if (!impl_->Build(in.geometry, in.settings, lastError_)) return false;
  source_ = Source::Built;
  // Must be computed just as in LoadOrBuild, because SaveBaked writes this hash and a later launch
  // compares it with its own.
  inputHash_ = NavInputHash(in.geometry, in.settings, impl_->BuildRecipe(in.settings));
  PlaceAgents();
  return true;
}

bool NavMesh::Build() {
  const auto t0 = std::chrono::steady_clock::now();
  bakedProblem_.clear();
  const bool ok = BuildFrom(Gather());
  buildMs_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return ok;
}

namespace {

// Why the baked file at `path` cannot be used for a mesh made from `inputHash`, or "" with `payload` read.
std::string ReadBaked(const std::string& path, uint64_t inputHash, std::vector<unsigned char>& payload) {
  // The overloads taking an error code do not throw, so a file system error also ends as a reason
  // to build instead.
  std::error_code ec;
  if (!fs::exists(path, ec)) return "missing";
  if (!fs::is_regular_file(path, ec)) return "not a file";
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return "cannot be read";
  if (auto why = DecodeBakedNav(*bytes, inputHash, payload)) return *why;
  return "";
}

}  // namespace

bool NavMesh::LoadOrBuild(const std::string& bakedFile) {
  const auto t0 = std::chrono::steady_clock::now();
  bakedProblem_.clear();
  // Gathered once, so the hash check and the fallback build below work from the same geometry.
  const Input in = Gather();
  // With nothing walkable there is nothing to bake: the build says so as it always has.
  if (in.Walkable()) {
    const uint64_t hash = NavInputHash(in.geometry, in.settings, impl_->BuildRecipe(in.settings));
    std::vector<unsigned char> saved;
    std::string problem = ReadBaked(bakedFile, hash, saved);
    if (problem.empty()) {
      // Agents leave the old mesh only once the file has passed its checks. LoadMesh can still
      // refuse the data; it then puts its reason in `problem` and control falls through to the
      // build.
      StandAgentsOff();
      if (impl_->LoadMesh(saved, in.settings, problem)) {
        source_ = Source::Baked;
        inputHash_ = hash;
        PlaceAgents();
        buildMs_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return true;
      }
    }
    bakedProblem_ = problem;
    std::fprintf(stderr, "navigation mesh: %s: %s; built from the level instead\n", bakedFile.c_str(), problem.c_str());
  }
  const bool ok = BuildFrom(in);
  buildMs_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return ok;
}

std::optional<std::string> NavMesh::SaveBaked(const std::string& file) const {
  if (!impl_->IsBuilt()) return "no navigation mesh to save" + (lastError_.empty() ? std::string() : ": " + lastError_);
  const std::vector<unsigned char> mesh = impl_->SaveMesh();
  if (mesh.empty()) return std::string("this navigation backend saves no meshes");
  const std::string bytes = EncodeBakedNav(inputHash_, mesh);
  // Written beside and moved into place, so a failed write leaves no half file for a launch to find.
  const std::string temp = file + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Stream errors stick, so this one test also catches a failed open or write. The enclosing
    // block closes the file before it is renamed.
    if (!out.flush()) {
      std::error_code ec;
      fs::remove(temp, ec);
      return "cannot write \"" + file + "\"";
    }
  }
  std::error_code ec;
  // Replaces an earlier baked file of that name in one step.
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    return "cannot write \"" + file + "\": " + ec.message();
  }
  return std::nullopt;
}

bool NavMesh::IsBuilt() const { return impl_->IsBuilt(); }
int NavMesh::PolygonCount() const { return impl_->PolygonCount(); }

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& position, float maxDistance) const {
  return impl_->SamplePosition(position, maxDistance);
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
  return impl_->CalculatePath(from, to, path);
}

void NavMesh::OnLevelLoaded(Scene& scene) {
  // Agents enabled during the load were waiting for the mesh; making it places them.
  const std::string& level = scene.LevelFile();
  // The baked route needs all three: the switch on, a level that came from a file, and a backend
  // that can load saved meshes. LoadOrBuild falls back to building by itself.
  const bool ok = useBaked_ && !level.empty() && impl_->LoadsSavedMeshes() ? LoadOrBuild(BakedNavFileFor(level)) : Build();
  if (!ok) std::fprintf(stderr, "navigation mesh not built: %s\n", lastError_.c_str());
}

void NavMesh::OnAnimate(Scene&, float dt) {
  if (!impl_->IsBuilt()) return;
  // The copy keeps the loop valid if agents_ changes during an update, and the state is tested
  // again for each agent. A disabled agent keeps its state but does not move.
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_))
    if (a->link_.state && a->IsActiveAndEnabled()) impl_->UpdateAgent(*a, *a->link_.state, dt);
}

void NavMesh::OnShutdown(Scene&) {
  // The states are freed here, while the backend that made them still exists.
  for (NavMeshAgent* a : agents_) {
    delete a->link_.state;
    a->link_.Reset();
  }
  agents_.clear();
}

void NavMesh::Register(NavMeshAgent& agent) {
  // A second call does nothing, so an agent is listed once and its state is not replaced.
  if (agent.link_.state) return;
  // release() hands ownership to the raw pointer in the link, so each path that drops an agent has
  // to delete it.
  agent.link_.state = impl_->CreateAgent().release();
  agent.link_.owner = this;
  agents_.push_back(&agent);
}

void NavMesh::Unregister(NavMeshAgent& agent) {
  if (!agent.link_.state) return;
  // Taken off the list before its state is deleted, because StandAgentsOff uses the state of every
  // listed agent without testing it.
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
  delete agent.link_.state;
  agent.link_.Reset();
}

}  // namespace nl
