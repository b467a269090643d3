#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace nl {

Mat4 Transform::LocalToWorld() const {
  Mat4 m = LocalMatrix();
  for (SceneObject* p = owner_.Parent(); p; p = p->Parent()) m = p->GetTransform().LocalMatrix() * m;
  return m;
}

Vec3 Transform::Position() const {
  SceneObject* p = owner_.Parent();
  return p ? p->GetTransform().LocalToWorld().TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vec3& world) {
  SceneObject* p = owner_.Parent();
  localPosition_ = p ? p->GetTransform().WorldToLocal().TransformPoint(world) : world;
}

Quat Transform::Rotation() const {
  Quat q = localRotation_;
  for (SceneObject* p = owner_.Parent(); p; p = p->Parent()) q = p->GetTransform().LocalRotation() * q;
  return q.Normalized();
}

void Transform::SetRotation(const Quat& world) {
  SceneObject* p = owner_.Parent();
  localRotation_ = p ? (p->GetTransform().Rotation().Inverse() * world).Normalized() : world.Normalized();
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (SceneObject* p = owner_.Parent(); p; p = p->Parent()) s = Scale(s, p->GetTransform().LocalScale());
  return s;
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - Position();
  if (d.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

}  // namespace nl
