/*
 * Caches world matrix, rotation and scale, recomputing them only when read after a change.
 * Changed() marks a subtree stale, and Refresh() rebuilds one transform from its parent's cache.
 * World setters convert into the parent's space and store local values.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace nl {

void Transform::Changed() {
  ++version_;
  // Skips 0 on wraparound, so no change ever leaves the version at 0.
  if (version_ == 0) version_ = 1;
  // Told at every change, stale or not: a watcher that read the pose since holds it no longer.
  if (ObjectWatcher* w = owner_.Watcher()) w->ObjectChanged(owner_);
  // A stale transform's descendants are already stale, because Refresh() always freshens the
  // parent first; the walk can stop here.
  if (stale_) return;
  stale_ = true;
  for (SceneObject* c : owner_.Children()) c->GetTransform().Changed();
}

void Transform::Refresh() const {
  const SceneObject* p = owner_.Parent();
  if (!p) {
    world_ = LocalMatrix();
    worldRotation_ = localRotation_.Normalized();
    worldScale_ = localScale_;
  } else {
    const Transform& pt = p->GetTransform();
    if (pt.stale_) pt.Refresh();
    world_ = pt.world_ * LocalMatrix();
    worldRotation_ = (pt.worldRotation_ * localRotation_).Normalized();
    worldScale_ = Scale(pt.worldScale_, localScale_);
  }
  stale_ = false;
}

Mat4 Transform::LocalToWorld() const {
  if (stale_) Refresh();
  return world_;
}

Vec3 Transform::Position() const {
  // A root's local position is its world position, so no refresh is needed.
  if (!owner_.Parent()) return localPosition_;
  if (stale_) Refresh();
  return {world_.m[12], world_.m[13], world_.m[14]};
}

void Transform::SetPosition(const Vec3& world) {
  SceneObject* p = owner_.Parent();
  Assign(localPosition_, p ? p->GetTransform().WorldToLocal().TransformPoint(world) : world);
}

Quat Transform::Rotation() const {
  if (stale_) Refresh();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& world) {
  SceneObject* p = owner_.Parent();
  // Undoes the parent * local product in Refresh().
  Assign(localRotation_, p ? (p->GetTransform().Rotation().Inverse() * world).Normalized() : world.Normalized());
}

Vec3 Transform::LossyScale() const {
  if (stale_) Refresh();
  return worldScale_;
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - Position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays.
  if (d.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

}  // namespace nl
