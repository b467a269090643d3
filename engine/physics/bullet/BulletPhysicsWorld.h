// The Bullet backend of PhysicsWorld. Included only by engine/physics sources, benchmarks and backend
// tests; game code sees PhysicsWorld and the collider components.
//
// Layout: every object with colliders, a Rigidbody or a mover registration has one ObjectEntry. Without
// a Rigidbody each collider is its own btCollisionObject in the world (static geometry, or a trigger
// with no contact response). With one, the solid colliders become the children of one compound
// btRigidBody and keep a private query object for trigger tests; trigger colliders and the character
// capsule stay separate. Entries are rebuilt lazily when colliders come or go or a field changes.
// Broadphase groups carry the layer bit (1 << layer); solid masks carry the layer collision matrix,
// which trigger pairing also obeys; queries filter by their own mask only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/PhysicsBackend.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectHandle.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/bullet/BulletObjectEntry.h"
#include "engine/physics/bullet/BulletPose.h"

static_assert(sizeof(btScalar) == 4, "Nightlatch links the single-precision Bullet libraries");

namespace nl {

class CharacterController;
class PhysicsWorld;
class Rigidbody;
class Scene;
class SceneObject;
struct ObjectEntry;

class BulletPhysicsWorld : public PhysicsBackend, private ObjectWatcher {
 public:
  // Bullet's pools of contact manifolds and collision algorithms, made at start. Its default of 4096
  // each took 4.4 MB; the house at its busiest (the trap corridor's ten crates fallen in a heap) holds
  // 12 manifolds and 33 algorithms at once, queries included, since only pairs with a moving body are
  // kept. A full pool is not an error: Bullet takes further ones from the heap.
  static constexpr int kManifoldPool = 128;
  static constexpr int kAlgorithmPool = 256;

  BulletPhysicsWorld(Scene& scene, PhysicsWorld& front);
  ~BulletPhysicsWorld() override;

  btDiscreteDynamicsWorld& World() { return *world_; }
  const btDiscreteDynamicsWorld& World() const { return *world_; }

  void Register(Collider& c) override;
  void Unregister(Collider& c, bool report) override;
  void Register(Rigidbody& rb) override;
  void Unregister(Rigidbody& rb) override;
  void AddMover(SceneObject& o) override;
  void RemoveMover(SceneObject& o) override;
  void DetachAll() override;  // the scene is shutting down: forget every component without callbacks

  void Step(float dt) override;
  void SyncDirty() override;  // rebuilds entries that changed, before queries

  bool Raycast(const Vec3& origin, const Vec3& unitDir, float maxDistance, int mask, bool hitTriggers,
               PhysicsRayHit& out) override;
  void OverlapSphere(const Vec3& centre, float radius, int mask, bool hitTriggers, std::vector<Collider*>& out) override;
  uint32_t MoveCharacter(CharacterController& cc, const Vec3& displacement, Vec3& velocity) override;

  Vec3 Gravity() const override { return gravity_; }
  void SetGravity(const Vec3& g) override;
  void SetLayerCollision(int a, int b, bool collide) override;
  bool LayersCollide(int a, int b) const override { return (collisionMatrix_[a] >> b) & 1u; }
  uint32_t CollisionMask(int layer) const { return collisionMatrix_[layer]; }

  // Maps a hit collision object (and compound child index, or -1) back to its collider.
  static ColliderProxy* ProxyOf(const btCollisionObject* o, int childIndex);
  static ColliderProxy* ProxyOfShape(const btCollisionObjectWrapper* w);

  // Backend state for the components.
  Vec3 BodyVelocity(const Rigidbody& rb) const override;
  void SetBodyVelocity(Rigidbody& rb, const Vec3& v) override;
  Vec3 BodyAngularVelocity(const Rigidbody& rb) const override;
  void SetBodyAngularVelocity(Rigidbody& rb, const Vec3& w) override;
  void AddBodyForce(Rigidbody& rb, const Vec3& force, const Vec3* worldPoint, int mode) override;
  bool BodySleeping(const Rigidbody& rb) const override;
  void WakeBody(Rigidbody& rb) override;

 private:
  struct PairRecord {
    uint64_t a = 0, b = 0;  // proxy ids, a < b
    ColliderProxy* pa = nullptr;
    ColliderProxy* pb = nullptr;
    bool reported = false;
  };
  struct TriggerEvent {
    bool enter = false;
    uint64_t a = 0, b = 0;
    Collider* ca = nullptr;
    Collider* cb = nullptr;
  };

  ObjectEntry& EntryFor(SceneObject& o);
  // An entry to look at before the next step or query (it moved, changed layer, or was marked dirty).
  void Queue(ObjectEntry& e);
  void MarkDirty(ObjectEntry& e);
  void ObjectChanged(SceneObject& o) override;
  void Check(ObjectEntry& e);  // rebuilds or places the entry again if anything changed
  void ReleaseEntryIfEmpty(ObjectEntry& e);
  void RemoveFromWorld(ObjectEntry& e);
  void Rebuild(ObjectEntry& e);
  // The body's shape: its solid colliders as compound children, or a placeholder when it has none.
  btCollisionShape* BuildCompound(ObjectEntry& e);
  void BuildBody(ObjectEntry& e, const Rigidbody& rb, btCollisionShape* shape, const btTransform& frame,
                 int layer);
  void BuildShape(ColliderProxy& p, const WorldPose& pose);
  bool ShapeChanged(const ColliderProxy& p, const WorldPose& pose) const;
  bool BodySettingsChanged(const ObjectEntry& e) const;
  void PushPose(ObjectEntry& e, const WorldPose& pose, bool teleportBody);
  void PlaceStandalone(ColliderProxy& p, const btTransform& objectFrame);
  void SyncEntries();
  void ReadBack();
  void UpdateTriggers();
  void DropPairsOf(ColliderProxy& p, bool report, std::vector<TriggerEvent>& events);
  void Deliver(const std::vector<TriggerEvent>& events);
  btRigidBody* BodyOf(const Rigidbody& rb) const;
  void FilterFor(const ColliderProxy& p, int layer, int& group, int& mask) const;

  // Keeps pairs of objects that never move by themselves out of the broadphase's pair cache: only
  // bodies that Bullet moves need contacts solved (triggers, capsules and queries ask the broadphase
  // directly), and the house's touching walls and shelves made thousands of pairs visited every step.
  struct MovingPairsOnly : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };

  Scene& scene_;
  PhysicsWorld& front_;
  MovingPairsOnly pairFilter_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::unordered_map<SceneObject*, std::unique_ptr<ObjectEntry>> entries_;
  std::vector<ObjectEntry*> order_;  // entries in creation order, for stable iteration
  // Entries with a body, a mover or a character capsule: checked before every step (their fields and
  // settings change as they are used). The others are looked at only when queued.
  std::vector<ObjectEntry*> movers_;
  bool moversStale_ = true;
  std::vector<ObjectEntry*> queued_, checking_;
  bool anyDirty_ = false;
  uint64_t nextId_ = 1;
  std::vector<PairRecord> pairs_;  // sorted by (a, b)
  std::vector<PairRecord> scratchPairs_;
  std::vector<TriggerEvent> pending_;  // reports waiting while another is being delivered
  bool delivering_ = false;
  Vec3 gravity_{0, -9.81f, 0};
  uint32_t collisionMatrix_[32];

  // Query scratch, reused between calls.
  btSphereShape querySphere_{1.0f};
  btCollisionObject querySphereObject_;
  std::vector<ColliderProxy*> overlapScratch_;
};

}  // namespace nl
