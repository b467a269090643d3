// Draws one shape with one material at its object's pose. Shapes are generated from the fields (a box of
// `size`, a plane of size.x by size.z, a cylinder or sphere of `radius`, an extrusion of `outline`
// raised by `height`), offset by `center` in local space and scaled with the object.
//
// `isStatic` renderers (walls, floors, furniture that never moves) are merged by material when the level
// has loaded, so the house draws in a few calls; enabling or disabling one later re-merges its batch at
// the next frame. Moving a static renderer's object after the load is not picked up: leave moving parts
// (doors, drawers, items) dynamic. Dynamic renderers under one object that moves as a whole are merged
// too (MovingGroups), and split off again when they change on their own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

namespace nl {

enum class MeshShape { Box, Plane, Cylinder, Sphere, Extrusion };

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  MeshShape shape = MeshShape::Box;
  Vec3 size{1, 1, 1};           // box: edge lengths; plane: x and z; metres before the object's scale
  float radius = 0.5f;          // cylinder, sphere
  float height = 1.0f;          // cylinder (along y, centred), extrusion (from y = 0 up)
  int segments = 16;            // cylinder and sphere roundness
  std::vector<Vec2> outline;    // extrusion: (x, z) points of a simple polygon
  Vec3 center{0, 0, 0};         // local offset of the shape
  MaterialName material;        // from materials.json
  Color color{1, 1, 1, 1};      // tint multiplied with the material
  bool castShadows = true;
  bool isStatic = false;

  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& o);

  // The shape's mesh in local space (built on demand and cached until a field changes).
  const MeshData& Mesh();
  // World-space bounds of the shape at the object's current pose (kept while neither changes); made
  // from the fields without making the mesh.
  Bounds WorldBounds();
  Mat4 ModelMatrix() const;  // the object's LocalToWorld with `center` applied

  void OnEnable() override;
  void OnDisable() override;

  // Renderer bookkeeping.
  int batchIndex = -1;        // the static batch it was merged into, or -1
  int shadowBatchIndex = -1;  // the static shadow batch it casts in, or -1
  int groupIndex = -1;        // the moving group it was merged into (MovingGroups), or -1
  bool drawAlone = false;     // changed on its own inside a group: drawn by itself from then on
  bool registered = false;    // in the renderer's list (a level registers thousands: no search)
  bool pendingGroup = false;  // waiting in MovingGroups for a group
  // A hash of the fields that shape the mesh, without the object's scale (which changes only with the
  // transform's version); the renderer keeps a draw item until this, the version or `center` changes.
  uint64_t FieldKey() const;
  // Mesh() and WorldBounds() in one go.
  const MeshData& MeshAndBounds(Bounds& worldBounds);
  // Frees the shape's mesh once a merged mesh holds a copy (a static batch, a moving group); Mesh()
  // makes it again from the fields when a merged mesh is remade. A reference from Mesh() dies with it.
  void DropMesh();

 private:
  uint64_t ShapeKey() const;
  Bounds LocalBounds(uint64_t shapeKey) const;  // of the shape ShapeKey() names
  void RefreshPose() const;
  std::shared_ptr<MeshData> mesh_;
  uint64_t meshKey_ = 0;
  // The pose as of the transform's Version(), and the world bounds of the shape `boundsMeshKey_`.
  mutable uint32_t poseVersion_ = 0;
  mutable Vec3 poseCenter_{};
  mutable Mat4 model_;
  mutable uint64_t boundsMeshKey_ = 0;
  Bounds worldBounds_;
};

}  // namespace nl
