// CPU-side triangle meshes: the primitive shapes a level asks for (box, plane, cylinder, sphere, an
// extruded polygon), and merged static batches. Vertices carry a position and normal in the mesh's space,
// pattern coordinates in metres (box-mapped, so a wall's wood grain has the same size however the wall
// is scaled) and a colour tint. Winding: Cross(b - a, c - a) points out of the surface. Backends upload a
// mesh once per (id, version); a mesh an owner can make again drops its contents once the backend keeps
// its own copy (DropContents).
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace nl {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;  // metres along the surface; materials scale it by their repeat
  Color color = Color::White();
};

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  bool valid = false;
  void Add(const Vec3& p);
  Vec3 Center() const { return (min + max) * 0.5f; }
  Bounds Transformed(const Mat4& m) const;  // axis-aligned box around the transformed box
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  Bounds bounds;
  uint64_t id = 0;       // unique per mesh in the process (NewMeshId)
  uint32_t version = 0;  // bumped when the contents change
  // Only the positions mean anything (merged shadow casters): a backend keeps those alone.
  bool positionsOnly = false;
  // Indices a backend holds of this version after DropContents (0 while the contents are here).
  size_t heldIndexCount = 0;
  size_t IndexCount() const { return heldIndexCount ? heldIndexCount : indices.size(); }
  int TriangleCount() const { return static_cast<int>(IndexCount() / 3); }
  bool Empty() const { return IndexCount() == 0; }
  // The vertices and indices went to a backend that keeps its own copy (RenderBackend::KeepMesh); id,
  // version, bounds and the counts stay. Whoever needs them again makes the mesh again.
  bool Dropped() const { return heldIndexCount != 0; }
  void DropContents();
  void ComputeBounds();
  // Frees the room a mesh grown by appending keeps beyond its contents (up to half of it).
  void ShrinkToFit() {
    vertices.shrink_to_fit();
    indices.shrink_to_fit();
  }
};

uint64_t NewMeshId();

// Box-mapped pattern coordinates of a point on a surface: the plane most facing the normal.
Vec2 BoxMapUv(const Vec3& position, const Vec3& normal);

namespace meshes {
// All shapes are centred on the local origin except the extrusion, whose outline is in local x/z and
// which rises from y = 0 to y = height. `scale` is the object's scale, used only for the pattern
// coordinates (so textures keep their size in metres).
MeshData Box(const Vec3& size, const Vec3& scale = Vec3::One());
MeshData Plane(const Vec2& size, const Vec3& scale = Vec3::One());  // facing +y, size in x and z
MeshData Cylinder(float radius, float height, int segments, const Vec3& scale = Vec3::One());
MeshData Sphere(float radius, int segments, const Vec3& scale = Vec3::One());
// A simple polygon (no self-intersections; either winding) extruded upwards. Returns an empty mesh for
// fewer than 3 points.
MeshData Extrusion(const std::vector<Vec2>& outline, float height, const Vec3& scale = Vec3::One());

// The bounds of the meshes above (scale aside, which moves no vertex), without making them; equal to
// the mesh's `bounds` bit for bit.
Bounds BoxBounds(const Vec3& size);
Bounds PlaneBounds(const Vec2& size);
Bounds CylinderBounds(float radius, float height, int segments);
Bounds SphereBounds(float radius, int segments);
Bounds ExtrusionBounds(const std::vector<Vec2>& outline, float height);

// Triangulates a simple polygon by ear clipping; returns index triples into `outline`, counter-clockwise
// in (x, y) whatever the input's winding.
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec2>& outline);
}  // namespace meshes

// Appends `src` transformed by `model` (normals by its inverse transpose) to `dst`, re-mapping pattern
// coordinates in world space and tinting with `tint`.
void AppendTransformed(MeshData& dst, const MeshData& src, const Mat4& model, const Color& tint);
// The same, keeping the pattern coordinates the shape had: parts merged into a moving object's mesh
// look as they did drawn one by one.
void AppendMoved(MeshData& dst, const MeshData& src, const Mat4& model, const Color& tint);

// Vertices already appended to a positions-only mesh, by their exact position.
struct PositionWelds {
  using Key = std::array<uint32_t, 3>;  // the bits of x, y, z
  struct Hash {
    size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, uint32_t, Hash> index;
};
// Appends the triangles of `src` transformed by `model` with positions only (normal, pattern and colour
// left at their defaults), a vertex shared by every corner at the same position: meshes for the shadow
// pass, which reads nothing else (a box needs 8 vertices instead of 24). `welds` is kept per `dst`.
void AppendPositions(MeshData& dst, const MeshData& src, const Mat4& model, PositionWelds& welds);
// Whether `model` mirrors (a negative determinant of its 3 x 3 part), which turns windings inside out.
bool IsMirroring(const Mat4& model);

}  // namespace nl
