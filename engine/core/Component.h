// Base class of every component: a piece of behaviour or data attached to one SceneObject.
// Lifecycle (all on the main thread, driven by Scene and FrameLoop):
//   Awake      once, when the object is first active in the hierarchy (after a level load: once every
//              object exists and references are resolved; at run time: in AddComponent / Instantiate)
//   OnEnable   whenever the component becomes enabled and active in the hierarchy (after Awake)
//   Start      once, at the first frame step in which it is enabled and active, before its first Update;
//              ordered by ExecutionOrder(), then by creation order
//   FixedUpdate every 0.02 s physics step, before the simulation; Update every frame; LateUpdate after
//   OnDisable  when it stops being enabled and active (also just before destruction)
//   OnDestroy  at the end of the frame in which its object was destroyed
// The component is owned by its object; never delete one directly.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace nl {

class SceneObject;
class Scene;
class Transform;
class Collider;                 // defined by the physics library
struct ControllerColliderHit;   // defined by the physics library

class Component {
 public:
  virtual ~Component() = default;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;

  SceneObject& Object() const { return *object_; }
  Scene& GetScene() const;
  Transform& GetTransform() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& hit) {}

  // Lower values run their Start first. The few classes whose first frame must precede others say so.
  virtual int ExecutionOrder() const { return 0; }

  // The per-step hooks the component's class declares: the scene calls only those, so the thousands of
  // walls, colliders and widgets cost nothing per frame. The CRTP helpers below answer for their class.
  enum HookBits : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllHooks = 7 };
  virtual uint8_t DeclaredHooks() const { return kAllHooks; }

  // A copy with the same settings, not yet attached (see ComponentOf).
  virtual std::unique_ptr<Component> Clone() const = 0;

  // What the scene has done with the component so far (read only; the scene keeps it).
  bool Started() const { return started_; }
  // OnEnable has run without a matching OnDisable: the component is live in the scene.
  bool EnabledInScene() const { return enabledCalled_; }
  uint64_t CreationOrder() const { return sequence_; }  // stable ordering among components

 protected:
  Component() = default;
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class SceneObject;
  friend class Scene;
  bool enabled_ = true;
  SceneObject* object_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  uint64_t sequence_ = 0;
};

// Which per-step hooks T, or a class between it and Component, declares. A class further derived from
// T (not through a helper of its own) may add hooks T lacks, so it gets every hook.
template <class T>
uint8_t DeclaredHooksOf(const Component& self) {
  if (typeid(self) != typeid(T)) return Component::kAllHooks;
  uint8_t bits = 0;
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= Component::kFixedUpdateHook;
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= Component::kUpdateHook;
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= Component::kLateUpdateHook;
  return bits;
}

// CRTP helper: derive `class Door : public ComponentOf<Door>` to get Clone() from the copy constructor.
template <class T>
class ComponentOf : public Component {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
  uint8_t DeclaredHooks() const override { return DeclaredHooksOf<T>(*this); }
};

}  // namespace nl
