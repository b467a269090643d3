// The position, rotation and scale of one scene object, local to its parent. World values are derived
// from the parent chain and kept until something changes: every setter (and a new parent) marks this
// transform and its whole subtree stale, and the next read recomputes from the nearest fresh ancestor.
// The renderer and the physics read thousands of world poses a frame while only a few objects move,
// so recomputing every chain on every read was most of a headless frame. Version() changes whenever
// the world pose may have changed, for callers that keep something derived from it.
// Owned by its SceneObject; main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace nl {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) { Assign(localPosition_, p); }
  void SetLocalRotation(const Quat& q) { Assign(localRotation_, q.Normalized()); }
  void SetLocalScale(const Vec3& s) { Assign(localScale_, s); }
  Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
  void SetLocalEulerAngles(const Vec3& degrees) { Assign(localRotation_, Quat::FromEuler(degrees)); }

  Vec3 Position() const;  // world, metres
  void SetPosition(const Vec3& world);
  Quat Rotation() const;  // world
  void SetRotation(const Quat& world);
  Vec3 EulerAngles() const { return Rotation().ToEuler(); }  // world, degrees in [0, 360)
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::FromEuler(degrees)); }
  Vec3 LossyScale() const;

  Mat4 LocalMatrix() const { return Mat4::TRS(localPosition_, localRotation_, localScale_); }
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(const Vec3& local) const { return LocalToWorld().TransformPoint(local); }
  Vec3 InverseTransformPoint(const Vec3& world) const { return WorldToLocal().TransformPoint(world); }

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(const Vec3& localEulerDegrees) { SetLocalRotation(localRotation_ * Quat::FromEuler(localEulerDegrees)); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3::Up());

  SceneObject& Owner() const { return owner_; }
  void CopyLocalFrom(const Transform& o) {
    localPosition_ = o.localPosition_;
    localRotation_ = o.localRotation_;
    localScale_ = o.localScale_;
    Changed();
  }

  // Changes (at least) whenever the world pose may have changed; never 0.
  uint32_t Version() const { return version_; }

 private:
  friend class SceneObject;  // a new parent changes the world pose
  template <class T>
  void Assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  // Marks this transform and every descendant stale. A stale transform's descendants are all stale
  // (reading one refreshes its ancestors first), so the walk stops at the first stale one.
  void Changed();
  void Refresh() const;

  SceneObject& owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint32_t version_ = 1;
  mutable bool stale_ = true;
  mutable Mat4 world_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace nl
