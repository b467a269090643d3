// What the Bullet backend keeps for each object with colliders, a Rigidbody or a mover registration,
// and for each of its colliders and its body.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectHandle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/bullet/BulletPose.h"

namespace nl {

class CharacterController;
class Rigidbody;
class SceneObject;
struct ObjectEntry;

// User-index tags on btCollisionObject: what its user pointer points at.
enum ProxyTag : int { kTagCollider = 1, kTagBody = 2 };

struct ColliderProxy {
  Collider* collider = nullptr;
  CharacterController* character = nullptr;  // set when the collider is a character capsule
  ObjectEntry* entry = nullptr;
  uint64_t id = 0;  // registration order: the stable order of trigger reports
  // As built; compared with the component's fields before every step.
  ColliderShape built;
  bool builtTrigger = false;
  Vec3 builtScale{1, 1, 1};
  std::vector<Vec3> meshVertices;  // scaled copy backing the mesh shape
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // in the world unless it is a body child
  btTransform offset = btTransform::getIdentity();  // from the object's frame, centre scaled
  bool inWorld = false;
  int childIndex = -1;  // index in the entry's compound, or -1

  bool IsTrigger() const { return builtTrigger && !character; }
  bool IsBodyChild() const { return childIndex >= 0; }
};

struct BodyProxy {
  Rigidbody* rigidbody = nullptr;
  ObjectEntry* entry = nullptr;
};

struct ObjectEntry {
  SceneObject* object = nullptr;
  ObjectHandle handle;
  std::vector<ColliderProxy*> colliders;  // registration order
  BodyProxy* bodyProxy = nullptr;
  int moverCount = 0;
  int characterCount = 0;
  bool dirty = true;
  bool queued = false;  // in the world's list of entries to look at
  WorldPose pose;  // as last pushed to or read from the world
  uint32_t poseVersion = 0;  // the transform's Version() that `pose` was computed at, 0: unknown
  int layer = 0;
  // The body, when the entry has a Rigidbody.
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // shape of a body without solid colliders
  std::vector<ColliderProxy*> children;        // compound child index -> collider
  float builtMass = 0;
  bool builtKinematic = false;
  bool builtGravity = true;
  float builtDrag = 0, builtAngularDrag = 0;

  bool IsMover() const;
  Rigidbody* GetRigidbody() const { return bodyProxy ? bodyProxy->rigidbody : nullptr; }
};

}  // namespace nl
