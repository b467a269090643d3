#include "engine/physics/PhysicsModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/bullet/BulletPhysicsWorld.h"

namespace nl {

namespace {

template <class T>
void ColliderFields(ClassBuilder<T>& b) {
  b.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
  b.Field("center", static_cast<Vec3 T::*>(&Collider::center));
  b.EnumField("navArea", static_cast<NavArea T::*>(&Collider::navArea),
              {{"none", NavArea::None}, {"walkable", NavArea::Walkable}, {"obstacle", NavArea::Obstacle}});
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& reg) {
  reg.Register<BoxCollider>("BoxCollider", [](ClassBuilder<BoxCollider>& b) {
    ColliderFields(b);
    b.Field("size", &BoxCollider::size);
  });
  reg.Register<SphereCollider>("SphereCollider", [](ClassBuilder<SphereCollider>& b) {
    ColliderFields(b);
    b.Field("radius", &SphereCollider::radius);
  });
  reg.Register<CapsuleCollider>("CapsuleCollider", [](ClassBuilder<CapsuleCollider>& b) {
    ColliderFields(b);
    b.Field("radius", &CapsuleCollider::radius);
    b.Field("height", &CapsuleCollider::height);
    b.Field("direction", &CapsuleCollider::direction);
  });
  reg.Register<MeshCollider>("MeshCollider", [](ClassBuilder<MeshCollider>& b) {
    ColliderFields(b);
    b.Field("vertices", &MeshCollider::vertices);
    b.Field("triangles", &MeshCollider::triangles);
    b.Field("convex", &MeshCollider::convex);
  });
  reg.Register<CharacterController>("CharacterController", [](ClassBuilder<CharacterController>& b) {
    b.Field("center", static_cast<Vec3 CharacterController::*>(&Collider::center));
    b.Field("height", &CharacterController::height);
    b.Field("radius", &CharacterController::radius);
    b.Field("stepOffset", &CharacterController::stepOffset);
    b.Field("slopeLimit", &CharacterController::slopeLimit);
    b.Field("skinWidth", &CharacterController::skinWidth);
  });
  reg.Register<Rigidbody>("Rigidbody", [](ClassBuilder<Rigidbody>& b) {
    b.Field("mass", &Rigidbody::mass);
    b.Field("useGravity", &Rigidbody::useGravity);
    b.Field("isKinematic", &Rigidbody::isKinematic);
    b.Field("drag", &Rigidbody::drag);
    b.Field("angularDrag", &Rigidbody::angularDrag);
  });
  reg.Register<PhysicsSettings>("PhysicsSettings", [](ClassBuilder<PhysicsSettings>& b) {
    b.Field("gravity", &PhysicsSettings::gravity);
    b.Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
    b.Field("ignoreLayerCollisions", &PhysicsSettings::ignoreLayerCollisions);
    b.Field("layerCollisions", &PhysicsSettings::layerCollisions);
  });
}

PhysicsWorld& InstallPhysics(Scene& scene) {
  if (PhysicsWorld* w = scene.Get<PhysicsWorld>()) return *w;
  auto world = std::make_unique<PhysicsWorld>(scene, [](Scene& s, PhysicsWorld& front) {
    return std::make_unique<BulletPhysicsWorld>(s, front);
  });
  return static_cast<PhysicsWorld&>(scene.AddSubsystem(std::move(world)));
}

}  // namespace nl
