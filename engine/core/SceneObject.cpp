/*
 * Keeps an object's place in the hierarchy and its identity, and reports each change to whatever
 * derives state from it. Name, tag and parent changes drop the scene's kept lookups, pose and
 * layer changes reach the watcher, and changes that can alter activity go through the scene's
 * activation refresh. Parent pointers and child lists (or the scene's root list) mirror each
 * other, so they are updated together.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace nl {

SceneObject::SceneObject(Scene& scene, ObjectHandle handle, std::string name)
    : scene_(scene), handle_(handle), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetName(std::string name) {
  name_ = std::move(name);
  scene_.LookupsChanged();
}

void SceneObject::SetTag(std::string tag) {
  tag_ = std::move(tag);
  scene_.LookupsChanged();
}

void SceneObject::SetLayer(int layer) {
  layer_ = std::clamp(layer, 0, 31);
  if (watcher_) watcher_->ObjectChanged(*this);
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  scene_.RefreshActivation(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  // Refusing itself and its own descendants keeps the hierarchy free of cycles, which the upward
  // walks need in order to end.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(*this))) return;
  // Read before relinking, while the old parent still defines the world pose. Reading the rotation
  // also refreshes the transform, so Changed() below reaches the whole subtree.
  Vec3 pos = transform_.Position();
  Quat rot = transform_.Rotation();
  Vec3 scale = transform_.LossyScale();
  auto& from = parent_ ? parent_->children_ : scene_.roots_;
  from.erase(std::remove(from.begin(), from.end(), this), from.end());
  parent_ = parent;
  (parent ? parent->children_ : scene_.roots_).push_back(this);
  scene_.LookupsChanged();
  transform_.Changed();
  if (keepWorld) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    Vec3 ps = parent ? parent->transform_.LossyScale() : Vec3::One();
    // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis takes the world
    // value undivided.
    transform_.SetLocalScale({ps.x ? scale.x / ps.x : scale.x, ps.y ? scale.y / ps.y : scale.y,
                              ps.z ? scale.z / ps.z : scale.z});
  }
  scene_.RefreshActivation(*this);
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

std::string SceneObject::Path() const {
  std::string path = name_;
  for (const SceneObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

SceneObject* SceneObject::FindChild(std::string_view relativePath) const {
  const SceneObject* cur = this;
  while (!relativePath.empty() && cur) {
    size_t slash = relativePath.find('/');
    std::string_view part = relativePath.substr(0, slash);
    relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    // Only the first live child with a matching name is followed, with no backtracking into a
    // later namesake. An empty path returns this object, and ".." at a root gives null.
    const SceneObject* next = nullptr;
    if (part == ".") next = cur;
    else if (part == "..") next = cur->parent_;
    else
      for (SceneObject* c : cur->children_)
        if (c->name_ == part && !c->destroyPending_) { next = c; break; }
    cur = next;
  }
  return const_cast<SceneObject*>(cur);
}

Component& SceneObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component& ref = *c;
  // Stored before the scene is told, so the component can already be found on its object.
  components_.push_back(std::move(c));
  scene_.OnComponentAttached(ref);
  return ref;
}

}  // namespace nl
