// The small physics level (tests/fixtures/physics/rooms.json) on a bare scene with the physics and
// navigation subsystems, plus test components that record what the physics reports. One frame of
// 0.02 s is exactly one physics step.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/level/LevelLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/PhysicsModule.h"

namespace nl::test {

// Records trigger reports as "enter Other" / "exit Other".
class TriggerLog : public ComponentOf<TriggerLog> {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.Object().Name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.Object().Name()); }
};

// Walks its character capsule every physics step the way the game's first-person movement does: a
// horizontal speed, a stick-to-ground speed while grounded, gravity while airborne; and pushes loose
// bodies it touches unless the previous move touched only the ground.
class Walker : public ComponentOf<Walker> {
 public:
  Vec3 direction{};  // unit, horizontal
  float speed = 2.2f;
  float stickToGround = 10.0f;
  float gravityMultiplier = 2.0f;

  struct Contact {
    int move;  // index of the move that touched it
    std::string name;
    bool pushed;
  };
  Vec3 moveDir{};
  uint32_t flags = kCollisionNone;
  int moves = 0;
  std::vector<ControllerColliderHit> hits;
  std::vector<Contact> contacts;

  void FixedUpdate() override {
    auto* cc = Object().GetComponent<CharacterController>();
    const float dt = GetScene().GetClock().FixedDeltaTime();
    moveDir.x = direction.x * speed;
    moveDir.z = direction.z * speed;
    if (cc->IsGrounded()) moveDir.y = -stickToGround;
    else moveDir += GetScene().Get<PhysicsWorld>()->Gravity() * gravityMultiplier * dt;
    flags = cc->Move(moveDir * dt);
    ++moves;
  }
  void OnControllerColliderHit(const ControllerColliderHit& hit) override {
    hits.push_back(hit);
    Rigidbody* body = hit.collider->AttachedRigidbody();
    bool push = flags != kCollisionBelow && body && !body->isKinematic;
    if (push) body->AddForceAtPosition(hit.controller->Velocity() * 0.1f, hit.point, ForceMode::Impulse);
    contacts.push_back({moves, hit.object->Name(), push});
  }
};

class PhysicsLevel {
 public:
  explicit PhysicsLevel(const std::string& file = "tests/fixtures/physics/rooms.json") {
    RegisterPhysicsComponents(registry_);
    RegisterNavComponents(registry_);
    scene_ = std::make_unique<Scene>();
    scene_->SetRegistry(&registry_);
    physics_ = &InstallPhysics(*scene_);
    nav_ = &InstallNavigation(*scene_);
    loop_ = std::make_unique<FrameLoop>(*scene_);
    LevelLoader loader(*scene_, registry_);
    if (auto err = loader.LoadFile(file)) throw std::runtime_error(*err);
  }

  Scene& GetScene() { return *scene_; }
  PhysicsWorld& Physics() { return *physics_; }
  NavMesh& Nav() { return *nav_; }
  int Layer(const char* name) const { return scene_->NameToLayer(name); }
  int Mask(const char* name) const { return 1 << scene_->NameToLayer(name); }

  SceneObject& Obj(const std::string& name) {
    SceneObject* o = scene_->Find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  template <class T>
  T& Get(const std::string& name) {
    T* c = Obj(name).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + name);
    return *c;
  }
  // Frames of 0.02 s: one physics step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) loop_->RunFrame(0.02f);
  }

 private:
  ComponentRegistry registry_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<FrameLoop> loop_;
  PhysicsWorld* physics_ = nullptr;
  NavMesh* nav_ = nullptr;
};

}  // namespace nl::test
