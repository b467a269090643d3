// References between components that cannot dangle. A Ref<T> names an object by handle and picks the
// index-th component of type T on it; Get() resolves it each time and gives nullptr once the object is
// destroyed. Levels write a reference as an object name, an absolute path "Root/Child", or a path
// relative to the owning object ("./Child", "../Sibling"), optionally followed by "#index".
#pragma once

#include <string>

#include "engine/core/ObjectHandle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl {

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(SceneObject* o) { Set(o); }  // NOLINT: implicit on purpose, a ref is assigned from an object
  void Set(SceneObject* o) {
    scene_ = o ? &o->GetScene() : nullptr;
    handle_ = o ? o->Handle() : ObjectHandle{};
  }
  SceneObject* Get() const { return scene_ ? scene_->Resolve(handle_) : nullptr; }
  SceneObject* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectHandle Handle() const { return handle_; }

  std::string path;  // as written in the level, until resolved

 protected:
  Scene* scene_ = nullptr;
  ObjectHandle handle_;
};

template <class T>
class Ref : public ObjectRef {
 public:
  Ref() = default;
  Ref(T* c) { Set(c); }  // NOLINT
  void Set(T* c) {
    if (!c) { ObjectRef::Set(nullptr); index = 0; return; }
    ObjectRef::Set(&c->Object());
    auto all = c->Object().template GetComponents<T>();
    index = 0;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == c) index = static_cast<int>(i);
  }
  T* Get() const {
    SceneObject* o = ObjectRef::Get();
    if (!o) return nullptr;
    auto all = o->GetComponents<T>();
    return index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  SceneObject* GetObject() const { return ObjectRef::Get(); }

  int index = 0;
};

}  // namespace nl
