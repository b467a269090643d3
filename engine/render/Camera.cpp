/*
 * Turns a camera's pose and lens into matrices, and maps points between screen and world.
 * ScreenPointToRay and WorldToScreenPoint work from the field of view directly instead of going
 * through ProjectionMatrix, so all three must keep the same angle clamp for picking to agree with
 * the picture. A camera is registered with the Renderer only between OnEnable and OnDisable, while
 * MainCamera searches the tagged objects on each call.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace nl {

namespace {

// World to eye: the inverse of the camera's rotation and position, then z flipped, because the scene
// looks along +z and OpenGL's eye space looks along -z.
Mat4 EyeMatrix(const Transform& t) {
  Mat4 world = Mat4::TRS(t.Position(), t.Rotation(), Vec3::One());
  Mat4 flip = Mat4::Scaling({1, 1, -1});
  return flip * world.Inverse();
}

}  // namespace

Mat4 Camera::ViewMatrix() const { return EyeMatrix(GetTransform()); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
  float n = std::max(0.001f, nearClipPlane);
  float f = std::max(n + 0.01f, farClipPlane);
  return Mat4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), std::max(0.01f, aspect), n, f);
}

Ray Camera::ScreenPointToRay(Vec2 pixel, Vec2 screen) const {
  float aspect = screen.x / std::max(1.0f, screen.y);
  float ndcX = pixel.x / std::max(1.0f, screen.x) * 2 - 1;
  float ndcY = pixel.y / std::max(1.0f, screen.y) * 2 - 1;
  float t = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
  // A point on the plane one unit ahead. With a 90 degree field of view t is 1, so the middle of
  // the top edge gives (0, 1, 1), which is 45 degrees up.
  Vec3 local{ndcX * t * aspect, ndcY * t, 1};
  const Transform& tr = GetTransform();
  return {tr.Position(), (tr.Rotation() * local).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screen) const {
  Vec3 eye = ViewMatrix().TransformPoint(world);  // looking down -z
  float depth = -eye.z;
  float aspect = screen.x / std::max(1.0f, screen.y);
  float t = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
  float d = std::fabs(depth) < 1e-6f ? 1e-6f : depth;
  float ndcX = eye.x / (d * t * aspect);
  float ndcY = eye.y / (d * t);
  return {(ndcX + 1) * 0.5f * screen.x, (ndcY + 1) * 0.5f * screen.y, depth};
}

void Camera::OnEnable() { if (auto* r = GetScene().Get<Renderer>()) r->Register(this); }
void Camera::OnDisable() { if (auto* r = GetScene().Get<Renderer>()) r->Unregister(this); }

Camera* MainCamera(Scene& scene) {
  for (SceneObject* o : scene.FindAllWithTag("MainCamera")) {
    if (!o->ActiveInHierarchy()) continue;
    for (Camera* c : o->GetComponents<Camera>())
      if (c->Enabled()) return c;
  }
  return nullptr;
}

}  // namespace nl
