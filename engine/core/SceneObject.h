// One object of the scene: name, tag, layer, active flag, parent and ordered children, a Transform and
// components. Objects are created, found, copied and destroyed through their Scene, which owns them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectHandle.h"
#include "engine/core/Transform.h"

namespace nl {

class Scene;
class SceneObject;

// Something that keeps state derived from an object (the physics world's placed colliders) and wants
// to hear when it may be stale instead of checking every object every step: told when the object's
// world pose may have changed (its own transform or an ancestor's, a new parent) or its layer changed.
class ObjectWatcher {
 public:
  virtual void ObjectChanged(SceneObject& object) = 0;

 protected:
  ~ObjectWatcher() = default;
};

class SceneObject {
 public:
  SceneObject(Scene& scene, ObjectHandle handle, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsBeingDestroyed() const { return destroyPending_; }

  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  SceneObject* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // Reparents; with keepWorld the world pose stays where it was. nullptr makes it a root.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  bool IsDescendantOf(const SceneObject& ancestor) const;
  std::string Path() const;  // "Root/Child/Grandchild"
  // Finds a descendant by a relative path "Child/Grandchild" (names compared exactly).
  SceneObject* FindChild(std::string_view relativePath) const;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return scene_; }
  // One watcher per object (nullptr: none); the watcher clears itself before it goes away.
  void SetWatcher(ObjectWatcher* watcher) { watcher_ = watcher; }
  ObjectWatcher* Watcher() const { return watcher_; }
  ObjectHandle Handle() const { return handle_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first; inactive ones are included only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* c : children_)
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Depth-first over the subtree, this object first, children in order.
  template <class F>
  void ForEachDepthFirst(F&& f) {
    f(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachDepthFirst(f);
  }

 private:
  friend class Scene;
  Component& Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool wasActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (SceneObject* c : children_) c->CollectInChildren<T>(out, includeInactive);
  }

  Scene& scene_;
  ObjectHandle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroyPending_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Transform transform_;
  ObjectWatcher* watcher_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace nl
