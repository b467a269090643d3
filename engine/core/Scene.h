// The scene: owns every object (in slots with generations, so handles never dangle), the subsystems,
// the clock, the random source, the preferences store and the timed routines. Lookups by name and tag
// include inactive objects and skip objects already destroyed this frame. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/ObjectHandle.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/core/Subsystem.h"

namespace nl {

class SceneObject;
class Component;
class ComponentRegistry;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Copies `original` and its subtree with every component and its settings. References that point
  // into the copied subtree are pointed at the copies. The copy is a child of `parent` (root if null),
  // keeps the original's local pose and name, and is awoken at once when active.
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // Marks the object and its subtree for destruction at the end of the frame.
  void Destroy(SceneObject& object);
  // Removes objects at once with no callbacks (a failed level load).
  void DestroyImmediateSilently(SceneObject& object);

  SceneObject* Resolve(ObjectHandle h) const;
  // A name ("Enemy") or an absolute path ("EnemySpots/Spot3"): first match depth-first in root order.
  SceneObject* Find(std::string_view nameOrPath) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  size_t ObjectCount() const { return liveObjects_; }
  template <class F>
  void ForEachDepthFirst(F&& f) const;

  // Layer names, 0..31; "Default" is 0. NameToLayer gives -1 for an unknown name.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerName(int layer) const;
  void SetLayerName(int layer, std::string name);

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  Random& GetRandom() { return random_; }
  Prefs& GetPrefs() { return prefs_; }
  RoutineRunner& GetRoutines() { return routines_; }
  RoutineRunner& Routines() { return routines_; }

  void SetRegistry(const ComponentRegistry* r) { registry_ = r; }
  const ComponentRegistry* Registry() const { return registry_; }

  Subsystem& AddSubsystem(std::unique_ptr<Subsystem> s);
  template <class T>
  T* Get() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Subsystem>>& Subsystems() const { return subsystems_; }

  // While loading, attached components wait; ActivateLoaded() then awakes every active object in
  // depth-first order and tells the subsystems the level is loaded.
  void BeginLoading() { loading_ = true; }
  void ActivateLoaded();
  bool Loading() const { return loading_; }
  void CancelLoading() { loading_ = false; }
  // The file the last level came from (set by the loader; empty when it was loaded from text): what
  // looks for data made from the level beside it, such as its baked navigation mesh, starts here.
  void SetLevelFile(std::string path) { levelFile_ = std::move(path); }
  const std::string& LevelFile() const { return levelFile_; }

  // Frame-loop phases (see FrameLoop).
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();
  void Shutdown();

  // Called by SceneObject and Component; not for game code.
  void OnComponentAttached(Component& c);
  void RefreshActivation(SceneObject& root);
  void RefreshComponent(Component& c);

 private:
  struct Slot {
    std::unique_ptr<SceneObject> object;
    uint32_t generation = 1;
  };
  SceneObject& Allocate(std::string name);
  void Release(SceneObject& o);
  SceneObject& CopyTree(const SceneObject& src, SceneObject* parent,
                        std::vector<std::pair<const SceneObject*, SceneObject*>>& pairs);
  void CompactComponents();
  // Anything that can change what Find or FindWithTag returns (an object made, renamed, retagged,
  // moved to another parent, destroyed) calls this; the lookups' answers are kept until then, since
  // game code asks for the same few names and tags every frame and each walk visits the whole house.
  void LookupsChanged() { ++lookupVersion_; }
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using LookupCache = std::unordered_map<std::string, SceneObject*, StringHash, std::equal_to<>>;
  SceneObject* FindUncached(std::string_view nameOrPath) const;
  SceneObject* FindName(std::string_view name) const;
  static constexpr int kNameMissesBeforeIndex = 4;
  SceneObject* const* Kept(const LookupCache& cache, std::string_view key) const;  // null: not kept

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<SceneObject*> roots_;
  size_t liveObjects_ = 0;
  uint64_t lookupVersion_ = 1;
  mutable uint64_t cachedLookupVersion_ = 0;
  mutable LookupCache foundByName_, foundByTag_;
  // Every name's first object, kept until the scene changes; made once a few names were missed.
  mutable std::unordered_map<std::string_view, SceneObject*> firstByName_;
  mutable bool nameIndexed_ = false;
  mutable int nameMisses_ = 0;
  std::vector<Component*> components_;  // creation order; nulls are compacted at the end of a frame
  // The components whose class has the hook, in creation order (nulls compacted with the above).
  std::vector<Component*> fixedUpdates_, updates_, lateUpdates_;
  std::vector<Component*> unstarted_;   // attached and not started yet
  bool componentsDirty_ = false;
  std::vector<ObjectHandle> pendingDestroy_;
  uint64_t nextSequence_ = 1;
  bool loading_ = false;
  bool shutDown_ = false;
  std::string levelFile_;
  std::array<std::string, 32> layerNames_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  const ComponentRegistry* registry_ = nullptr;
  Clock clock_;
  Random random_;
  Prefs prefs_;
  RoutineRunner routines_;
  friend class SceneObject;
};

}  // namespace nl

#include "engine/core/SceneObject.h"

template <class F>
void nl::Scene::ForEachDepthFirst(F&& f) const {
  auto roots = roots_;
  for (SceneObject* r : roots) r->ForEachDepthFirst(f);
}
