/*
 * Owns the objects in numbered slots and drives their components from waking to destruction.
 * Attaching a component files it in a list for each hook it declares; the refresh step then calls
 * Awake, OnEnable or OnDisable to match the active state, and RunStarts must run before the update
 * passes will touch it. Destroying only marks a subtree, and FlushDestroyed later runs the
 * callbacks and frees the slots. Lookups are cached until the scene changes. While loading_ is
 * set, components are attached but not woken, so a level or a copy wakes as a whole.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace nl {

namespace {

// Nulls a component's place in a list; the nulls go at the end of the frame (CompactComponents).
void Forget(std::vector<Component*>& list, const Component* c) {
  // Erasing would shift the later entries while an update pass walks the list by index; a null
  // keeps each position.
  auto it = std::find(list.begin(), list.end(), c);
  if (it != list.end()) *it = nullptr;
}

}  // namespace

Scene::Scene() {
  slots_.emplace_back();  // slot 0 is "none"
  layerNames_[0] = "Default";
  layerNames_[1] = "TransparentFX";
  layerNames_[2] = "Ignore Raycast";
  layerNames_[4] = "Water";
  layerNames_[5] = "UI";
}

Scene::~Scene() { Shutdown(); }

void Scene::Shutdown() {
  if (shutDown_) return;
  // Set before the callbacks, so a nested call returns at once, as does the destructor after an
  // explicit Shutdown().
  shutDown_ = true;
  for (auto& s : subsystems_) s->OnShutdown(*this);
  // Objects go before the subsystems their components may still talk to. The lists go first: nothing
  // runs any more, and looking each component up in them made the exit quadratic.
  components_.clear();
  fixedUpdates_.clear();
  updates_.clear();
  lateUpdates_.clear();
  unstarted_.clear();
  // A copy, because releasing a root erases it from roots_.
  auto roots = roots_;
  for (SceneObject* r : roots) DestroyImmediateSilently(*r);
  subsystems_.clear();
}

SceneObject& Scene::Allocate(std::string name) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  LookupsChanged();
  // Taken only after the possible emplace_back above, which can move the whole vector. A reused
  // slot keeps its raised generation: once the object with handle {7, 0} is freed, the next one
  // there is {7, 1}.
  Slot& slot = slots_[index];
  slot.object = std::make_unique<SceneObject>(*this, ObjectHandle{index, slot.generation}, std::move(name));
  ++liveObjects_;
  return *slot.object;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  SceneObject& o = Allocate(std::move(name));
  o.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&o);
  return o;
}

SceneObject* Scene::Resolve(ObjectHandle h) const {
  if (h.index == 0 || h.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[h.index];
  if (s.generation != h.generation || !s.object) return nullptr;
  return s.object.get();
}

// The result has two levels: nullptr means the key was not looked up yet, while a pointer to a
// null entry means it was looked up and nothing was found. A changed version empties the caches
// and the name index first.
SceneObject* const* Scene::Kept(const LookupCache& cache, std::string_view key) const {
  if (cachedLookupVersion_ != lookupVersion_) {
    foundByName_.clear();
    foundByTag_.clear();
    firstByName_.clear();
    nameIndexed_ = false;
    nameMisses_ = 0;
    cachedLookupVersion_ = lookupVersion_;
    return nullptr;
  }
  auto it = cache.find(key);
  return it == cache.end() ? nullptr : &it->second;
}

SceneObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (SceneObject* const* kept = Kept(foundByName_, nameOrPath)) return *kept;
  SceneObject* found = nameOrPath.find('/') == std::string_view::npos ? FindName(nameOrPath) : FindUncached(nameOrPath);
  // Misses are stored too, so asking again for an absent name costs no walk.
  foundByName_.emplace(std::string(nameOrPath), found);
  return found;
}

SceneObject* Scene::FindName(std::string_view name) const {
  // A few different names asked for since the scene last changed (what a load's Awake and Start do,
  // a hundred names at a time): one walk indexes every name, each asks the index after that.
  if (!nameIndexed_ && ++nameMisses_ > kNameMissesBeforeIndex) {
    // Filled in reverse so that the first root is popped first; children are pushed the same way.
    // With roots A and B the stack holds B, A, and A's whole subtree is visited before B.
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      // Skipping before the children are pushed leaves out the whole subtree.
      if (o->destroyPending_) continue;
      firstByName_.emplace(o->Name(), o);  // keeps the first depth-first, as the walk below finds
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    nameIndexed_ = true;
  }
  if (!nameIndexed_) return FindUncached(name);
  auto it = firstByName_.find(name);
  return it == firstByName_.end() ? nullptr : it->second;
}

SceneObject* Scene::FindUncached(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    // Several roots may share a name, and each is tried in turn: for "A/B", a first A without B
    // does not hide a second A that has it.
    for (SceneObject* r : roots_)
      if (r->Name() == rootName && !r->destroyPending_)
        if (SceneObject* o = r->FindChild(nameOrPath.substr(slash + 1))) return o;
    return nullptr;
  }
  SceneObject* found = nullptr;
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty() && !found) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->destroyPending_) continue;
    if (o->Name() == nameOrPath) found = o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return found;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  if (SceneObject* const* kept = Kept(foundByTag_, tag)) return *kept;
  SceneObject* found = nullptr;
  ForEachDepthFirst([&](SceneObject& o) {
    // The walk continues after a match, so `!found` is what keeps the first object in depth-first
    // order.
    if (!found && !o.destroyPending_ && o.Tag() == tag) found = &o;
  });
  foundByTag_.emplace(std::string(tag), found);
  return found;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  ForEachDepthFirst([&](SceneObject& o) {
    if (!o.destroyPending_ && o.Tag() == tag) out.push_back(&o);
  });
  return out;
}

// Unnamed layers are skipped, so an empty name gives -1 and not layer 3, which the constructor
// leaves unnamed.
int Scene::NameToLayer(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!layerNames_[i].empty() && layerNames_[i] == name) return i;
  return -1;
}

const std::string& Scene::LayerName(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < 32 ? layerNames_[layer] : none;
}

void Scene::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) layerNames_[layer] = std::move(name);
}

Subsystem& Scene::AddSubsystem(std::unique_ptr<Subsystem> s) {
  subsystems_.push_back(std::move(s));
  return *subsystems_.back();
}

void Scene::OnComponentAttached(Component& c) {
  // Records the order of attachment, which RunStarts() uses to break ties between equal execution
  // orders.
  c.sequence_ = nextSequence_++;
  components_.push_back(&c);
  // Release() asks for the hooks again to find the lists to clear, so a component must report the
  // same ones for its whole life.
  const uint8_t hooks = c.DeclaredHooks();
  if (hooks & Component::kFixedUpdateHook) fixedUpdates_.push_back(&c);
  if (hooks & Component::kUpdateHook) updates_.push_back(&c);
  if (hooks & Component::kLateUpdateHook) lateUpdates_.push_back(&c);
  unstarted_.push_back(&c);
  if (!loading_) RefreshComponent(c);
}

void Scene::RefreshComponent(Component& c) {
  if (loading_ || c.object_->destroyPending_) return;
  SceneObject& o = *c.object_;
  if (!o.ActiveInHierarchy()) {
    if (c.enabledCalled_) {
      // The flag changes before the callback, here and below, so a refresh triggered from inside
      // it does not call it a second time.
      c.enabledCalled_ = false;
      c.OnDisable();
    }
    return;
  }
  // Awake runs once, when the object is first active, even if the component itself is disabled;
  // only OnEnable depends on enabled_.
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Asked again because Awake may have disabled the component or deactivated the object.
  bool should = c.enabled_ && o.ActiveInHierarchy();
  if (should && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  } else if (!should && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void Scene::RefreshActivation(SceneObject& root) {
  if (loading_) return;
  // Snapshot first: callbacks may reshape the hierarchy.
  std::vector<std::pair<ObjectHandle, std::vector<Component*>>> todo;
  root.ForEachDepthFirst([&](SceneObject& o) {
    std::vector<Component*> cs;
    for (auto& c : o.components_) cs.push_back(c.get());
    todo.emplace_back(o.Handle(), std::move(cs));
  });
  // An earlier callback may have destroyed a later object or component. The handle is resolved
  // again, and the saved pointer is only compared, not followed, until it is found among the
  // components the object owns now.
  for (auto& [h, cs] : todo) {
    SceneObject* o = Resolve(h);
    if (!o) continue;
    for (Component* c : cs)
      for (auto& owned : o->components_)
        if (owned.get() == c) { RefreshComponent(*c); break; }
  }
}

void Scene::ActivateLoaded() {
  // Must come first: RefreshActivation() does nothing while loading_ is set.
  loading_ = false;
  for (SceneObject* r : std::vector<SceneObject*>(roots_)) RefreshActivation(*r);
  for (auto& s : subsystems_) s->OnLevelLoaded(*this);
}

void Scene::RunStarts() {
  // The first pass after a load starts every component of the level: each one's order is asked once.
  struct Pending {
    int order;
    uint64_t sequence;
    Component* component;
  };
  // Collected before any Start runs, since a Start may attach components and grow unstarted_.
  // Those wait for the next call.
  std::vector<Pending> pending;
  pending.reserve(unstarted_.size());
  for (Component* c : unstarted_)
    if (c && !c->started_ && c->enabledCalled_ && !c->object_->destroyPending_)
      pending.push_back({c->ExecutionOrder(), c->sequence_, c});
  if (pending.empty()) return;
  // Lower orders start first: -10 goes before 0, and two components at 0 start in the order they
  // were attached.
  std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  for (const Pending& p : pending) {
    Component* c = p.component;
    // A Start earlier in this pass may have disabled or destroyed it.
    if (c->started_ || !c->enabledCalled_ || c->object_->destroyPending_) continue;
    c->started_ = true;
    c->Start();
  }
  // Destroyed ones are nulled and compacted with the others.
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](Component* c) { return c && c->started_; }),
                   unstarted_.end());
}

namespace {
template <class F>
void ForRunnable(std::vector<Component*>& list, F&& f) {
  size_t n = list.size();  // components added during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // The null test comes first because released components leave nulls. The rest is checked just
    // before each call, so a component disabled earlier in the pass is skipped.
    if (c && c->Started() && c->EnabledInScene() && !c->Object().IsBeingDestroyed()) f(*c);
  }
}
}  // namespace

void Scene::RunFixedUpdates() { ForRunnable(fixedUpdates_, [](Component& c) { c.FixedUpdate(); }); }
void Scene::RunUpdates() { ForRunnable(updates_, [](Component& c) { c.Update(); }); }
void Scene::RunLateUpdates() { ForRunnable(lateUpdates_, [](Component& c) { c.LateUpdate(); }); }

// Marks the subtree at once, which hides it from lookups and updates, but the memory stays valid
// until FlushDestroyed(), so code running on the object can finish.
void Scene::Destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  object.ForEachDepthFirst([](SceneObject& o) { o.destroyPending_ = true; });
  LookupsChanged();
  pendingDestroy_.push_back(object.Handle());
}

void Scene::FlushDestroyed() {
  // Callbacks may destroy further objects; they go into the emptied queue and are handled in
  // another round of this loop.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (ObjectHandle h : batch) {
      SceneObject* root = Resolve(h);
      // A stale handle means the object went with an ancestor: if a child and then its parent were
      // destroyed, both are queued, and whichever is released first settles the child.
      if (!root) continue;
      std::vector<SceneObject*> tree;
      root->ForEachDepthFirst([&](SceneObject& o) { tree.push_back(&o); });
      // Each stage covers the whole tree before the next begins, so every OnDisable comes before
      // the first OnDestroy, and subsystems are told while the objects still exist.
      for (SceneObject* o : tree)
        for (auto& c : o->components_)
          if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
          }
      for (SceneObject* o : tree)
        for (auto& c : o->components_)
          if (c->awoken_) c->OnDestroy();
      for (SceneObject* o : tree)
        for (auto& s : subsystems_) s->OnObjectDestroyed(*this, *o);
      Release(*root);
    }
  }
  if (componentsDirty_) CompactComponents();
}

void Scene::DestroyImmediateSilently(SceneObject& object) { Release(object); }

void Scene::Release(SceneObject& o) {
  LookupsChanged();
  auto& siblings = o.parent_ ? o.parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
  o.parent_ = nullptr;
  std::vector<SceneObject*> tree;
  o.ForEachDepthFirst([&](SceneObject& x) { tree.push_back(&x); });
  for (SceneObject* x : tree) {
    for (auto& c : x->components_) {
      const uint8_t hooks = c->DeclaredHooks();
      Forget(components_, c.get());
      if (hooks & Component::kFixedUpdateHook) Forget(fixedUpdates_, c.get());
      if (hooks & Component::kUpdateHook) Forget(updates_, c.get());
      if (hooks & Component::kLateUpdateHook) Forget(lateUpdates_, c.get());
      Forget(unstarted_, c.get());
    }
    componentsDirty_ = true;
  }
  // Free deepest first so children never outlive the parent's slot.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    SceneObject* x = *it;
    uint32_t index = x->Handle().index;
    Slot& slot = slots_[index];
    x->children_.clear();
    slot.object.reset();
    // Raised as the slot is freed, so old handles stop resolving even after the slot is reused.
    ++slot.generation;
    freeSlots_.push_back(index);
    --liveObjects_;
  }
}

void Scene::CompactComponents() {
  // std::remove keeps the remaining entries in order, so updates still run in order of attachment.
  // Indices shift, so this must not run during an update pass.
  for (auto* list : {&components_, &fixedUpdates_, &updates_, &lateUpdates_, &unstarted_})
    list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
  componentsDirty_ = false;
}

SceneObject& Scene::CopyTree(const SceneObject& src, SceneObject* parent,
                             std::vector<std::pair<const SceneObject*, SceneObject*>>& pairs) {
  SceneObject& dst = CreateObject(src.Name(), parent);
  dst.tag_ = src.tag_;
  LookupsChanged();
  dst.layer_ = src.layer_;
  dst.active_ = src.active_;
  dst.transform_.CopyLocalFrom(src.transform_);
  // A parent is recorded before its children. Components are not copied here: Instantiate() adds
  // them once the whole tree exists.
  pairs.emplace_back(&src, &dst);
  for (SceneObject* c : src.children_)
    if (!c->destroyPending_) CopyTree(*c, &dst, pairs);
  return dst;
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
  // Restored afterwards instead of being set to false, so a copy made during a load does not wake
  // before the level does.
  bool wasLoading = loading_;
  loading_ = true;  // attach everything first, then wake the copy as a whole
  std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
  SceneObject& copy = CopyTree(original, parent, pairs);
  // Leads from each original's handle to its copy. It must be complete before any field is
  // remapped, because a component may refer to an object that comes later in the tree.
  std::unordered_map<ObjectHandle, SceneObject*> map;
  for (auto& [s, d] : pairs) map[s->Handle()] = d;
  for (auto& [s, d] : pairs)
    for (auto& c : s->components_) {
      Component& nc = d->AddComponent(c->Clone());
      if (registry_)
        if (const ClassInfo* info = registry_->FindFor(nc))
          for (auto& f : info->fields)
            if (f.remap) f.remap(nc, map);
    }
  loading_ = wasLoading;
  if (!loading_) RefreshActivation(copy);
  return copy;
}

}  // namespace nl
