/*
 * Turns a renderer's shape fields into a mesh, a model matrix and world bounds, each cached and
 * remade only when its inputs change. Hashes of the fields and world scale decide when the mesh is
 * stale, while the transform's version and `center` decide it for the pose. The bounds depend on
 * both, so a pose change also invalidates them. Enabling and disabling add the component to and
 * take it from the scene's Renderer.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace nl {

// Copies only the authored fields. The batch and group indices, `registered` and the cached mesh
// start at their defaults, so a copy never shares the original's mesh id or passes as already
// registered.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : ComponentOf<MeshRenderer>(o),
      shape(o.shape), size(o.size), radius(o.radius), height(o.height), segments(o.segments),
      outline(o.outline), center(o.center), material(o.material), color(o.color),
      castShadows(o.castShadows), isStatic(o.isStatic) {}

uint64_t MeshRenderer::ShapeKey() const {
  uint64_t h = FieldKey();
  Vec3 scale = GetTransform().LossyScale();
  uint32_t w[3];
  std::memcpy(w, &scale, sizeof w);
  // The generators take the scale too, so a rescaled object needs a new mesh even when its fields
  // are unchanged.
  for (uint32_t x : w) h = (h ^ x) * 1099511628211ull;
  return h;
}

uint64_t MeshRenderer::FieldKey() const {
  // FNV-1a, a 32-bit word at a time, over the fields that shape the mesh and the object's scale
  // (pattern coordinates use it). Every renderer hashes once a frame, so bytes at a time was too slow.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; i += 4) {
      uint32_t w;
      std::memcpy(&w, b + i, 4);
      h = (h ^ w) * 1099511628211ull;
    }
  };
  // `mix` reads whole 4-byte words, so a size that is not a multiple of 4 would be read past its
  // end.
  static_assert(sizeof(Vec3) % 4 == 0 && sizeof(Vec2) % 4 == 0 && sizeof(float) == 4 && sizeof(int) == 4);
  int s = static_cast<int>(shape);
  mix(&s, sizeof s);
  switch (shape) {
    case MeshShape::Box: case MeshShape::Plane: mix(&size, sizeof size); break;
    case MeshShape::Cylinder: mix(&radius, sizeof radius); mix(&height, sizeof height); mix(&segments, sizeof segments); break;
    case MeshShape::Sphere: mix(&radius, sizeof radius); mix(&segments, sizeof segments); break;
    case MeshShape::Extrusion:
      mix(&height, sizeof height);
      if (!outline.empty()) mix(outline.data(), outline.size() * sizeof(Vec2));
      break;
  }
  return h;
}

const MeshData& MeshRenderer::MeshAndBounds(Bounds& worldBounds) {
  // Mesh() goes first so that WorldBounds() finds the cached mesh under the same key and takes its
  // bounds instead of computing them.
  const MeshData& mesh = Mesh();
  worldBounds = WorldBounds();
  return mesh;
}

Bounds MeshRenderer::LocalBounds(uint64_t shapeKey) const {
  if (mesh_ && meshKey_ == shapeKey) return mesh_->bounds;
  switch (shape) {
    case MeshShape::Box: return meshes::BoxBounds(size);
    case MeshShape::Plane: return meshes::PlaneBounds({size.x, size.z});
    case MeshShape::Cylinder: return meshes::CylinderBounds(radius, height, segments);
    case MeshShape::Sphere: return meshes::SphereBounds(radius, segments);
    case MeshShape::Extrusion: return meshes::ExtrusionBounds(outline, height);
  }
  return {};
}

const MeshData& MeshRenderer::Mesh() {
  uint64_t key = ShapeKey();
  if (!mesh_ || key != meshKey_) {
    Vec3 scale = GetTransform().LossyScale();
    MeshData m;
    switch (shape) {
      case MeshShape::Box: m = meshes::Box(size, scale); break;
      case MeshShape::Plane: m = meshes::Plane({size.x, size.z}, scale); break;
      case MeshShape::Cylinder: m = meshes::Cylinder(radius, height, segments, scale); break;
      case MeshShape::Sphere: m = meshes::Sphere(radius, segments, scale); break;
      case MeshShape::Extrusion: m = meshes::Extrusion(outline, height, scale); break;
    }
    // The backend's copy is released by the old id, which is lost once `mesh_` is replaced.
    if (mesh_) {
      if (auto* r = GetScene().Get<Renderer>()) r->Backend().ReleaseMesh(mesh_->id);
    }
    mesh_ = std::make_shared<MeshData>(std::move(m));
    meshKey_ = key;
  }
  return *mesh_;
}

void MeshRenderer::DropMesh() {
  if (!mesh_) return;
  if (auto* r = GetScene().Get<Renderer>()) r->Backend().ReleaseMesh(mesh_->id);
  mesh_.reset();
  meshKey_ = 0;
}

void MeshRenderer::RefreshPose() const {
  const Transform& t = GetTransform();
  const uint32_t version = t.Version();
  if (version == poseVersion_ && center == poseCenter_) return;
  model_ = t.LocalToWorld();
  // Multiplied on the right, `center` is applied before the object's scale and rotation: (1, 0, 0)
  // under a scale of 2 shifts the shape by 2 along the rotated x axis.
  if (!(center == Vec3::Zero())) model_ = model_ * Mat4::Translation(center);
  poseVersion_ = version;
  poseCenter_ = center;
  boundsMeshKey_ = 0;
}

Mat4 MeshRenderer::ModelMatrix() const {
  RefreshPose();
  return model_;
}

Bounds MeshRenderer::WorldBounds() {
  // From the fields, so a shape dropped after merging is not made again only for its bounds.
  const uint64_t key = ShapeKey();
  // Must run before the key test, because a changed pose resets `boundsMeshKey_` to 0.
  RefreshPose();
  // Zero marks stale bounds, so a shape whose hash is really 0 is recomputed on each call.
  if (boundsMeshKey_ != key || key == 0) {
    worldBounds_ = LocalBounds(key).Transformed(model_);
    boundsMeshKey_ = key;
  }
  return worldBounds_;
}

void MeshRenderer::OnEnable() { if (auto* r = GetScene().Get<Renderer>()) r->Register(this); }
void MeshRenderer::OnDisable() { if (auto* r = GetScene().Get<Renderer>()) r->Unregister(this); }

}  // namespace nl
