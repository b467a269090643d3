// Poses and vectors between the engine's math and Bullet's.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace nl {

class SceneObject;

// An object's world pose without shear: what the physics takes from a transform chain.
struct WorldPose {
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
  bool operator==(const WorldPose&) const = default;
};
WorldPose ComputeWorldPose(const SceneObject& object);

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform FrameOf(const WorldPose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

}  // namespace nl
