/*
 * Checks generated meshes by their geometry instead of by stored vertex lists. Triangles are read
 * through the index list, and the cross product of two edges gives both the facing and the size of
 * each. Solids, extrusions and merged meshes are tested for winding that agrees with the outside
 * or with the vertex normals. The last test compares bounds computed from a shape's parameters
 * alone with those of the mesh built from the same parameters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/MeshData.h"

namespace nl {
namespace {

// Here i is a place in the index list, not a vertex number: triangle k has its corners at 3k, 3k +
// 1 and 3k + 2.
Vec3 Corner(const MeshData& m, size_t i) { return m.vertices[m.indices[i]].position; }

// Every triangle of a convex shape centred on the origin faces away from the centre, agrees with its
// vertex normals and has a non-zero area.
void ExpectOutwardConvex(const MeshData& m, const char* name) {
  // Without this an empty mesh would pass, as the loop would have nothing to check.
  ASSERT_FALSE(m.indices.empty()) << name;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    Vec3 a = Corner(m, t), b = Corner(m, t + 1), c = Corner(m, t + 2);
    // The length is twice the triangle's area and the direction follows from the winding, so two
    // equal corners give zero and swapped corners flip the sign.
    Vec3 n = Cross(b - a, c - a);
    ASSERT_GT(n.Length(), 1e-7f) << name << " triangle " << t / 3;
    Vec3 centroid = (a + b + c) / 3.0f;
    // Holds only because the origin lies inside a convex shape; a concave outline needs the
    // comparison with vertex normals used for extrusions below.
    EXPECT_GT(Dot(n, centroid), 0) << name << " triangle " << t / 3 << " faces inwards";
    EXPECT_GT(Dot(n, m.vertices[m.indices[t]].normal), 0) << name << " triangle " << t / 3;
  }
}

TEST(Meshes, PrimitivesAreClosedOutwardFacingSolids) {
  ExpectOutwardConvex(meshes::Box({2, 1, 0.5f}), "box");
  ExpectOutwardConvex(meshes::Cylinder(0.5f, 2, 12), "cylinder");
  ExpectOutwardConvex(meshes::Sphere(1, 12), "sphere");
  MeshData box = meshes::Box({2, 1, 0.5f});
  EXPECT_EQ(box.TriangleCount(), 12);
  // Sizes are full extents centred on the origin: a width of 2 ends at x = 1, a depth of 0.5
  // starts at z = -0.25.
  EXPECT_FLOAT_EQ(box.bounds.max.x, 1);
  EXPECT_FLOAT_EQ(box.bounds.min.z, -0.25f);
  MeshData plane = meshes::Plane({4, 2});
  ASSERT_EQ(plane.TriangleCount(), 2);
  // A plane has no inside to face away from, so its first triangle is checked to face up instead.
  Vec3 n = Cross(Corner(plane, 1) - Corner(plane, 0), Corner(plane, 2) - Corner(plane, 0));
  EXPECT_GT(n.y, 0);
}

float PolygonArea(const std::vector<Vec2>& p) {
  float a = 0;
  // Shoelace formula: the sum is twice the signed area, and the modulo closes the outline from the
  // last point to the first. The L below sums to 12 in size, so its area is 6. The sign depends on
  // the winding, hence the fabs.
  for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return std::fabs(a) * 0.5f;
}

TEST(Meshes, ExtrudesConcaveOutlinesOfEitherWinding) {
  // An L-shaped room, both ways round.
  std::vector<Vec2> l = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
  std::vector<Vec2> reversed(l.rbegin(), l.rend());
  for (const auto* outline : {&l, &reversed}) {
    std::vector<uint32_t> tris = meshes::TriangulatePolygon(*outline);
    // A simple polygon of n points splits into n - 2 triangles: the 6 points of the L give 4
    // triangles, or 12 indices.
    ASSERT_EQ(tris.size(), (outline->size() - 2) * 3);
    float area = 0;
    for (size_t t = 0; t < tris.size(); t += 3)
      area += PolygonArea({(*outline)[tris[t]], (*outline)[tris[t + 1]], (*outline)[tris[t + 2]]});
    // The count alone would not show a triangle laid across the notch or over another one. Areas
    // are added without sign, so either would make the sum too large.
    EXPECT_NEAR(area, PolygonArea(*outline), 1e-4f);

    MeshData m = meshes::Extrusion(*outline, 2.5f);
    EXPECT_NEAR(m.bounds.max.y, 2.5f, 1e-6f);
    // Caps face up and down, sides face away from the inside of the L.
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      Vec3 a = Corner(m, t), b = Corner(m, t + 1), c = Corner(m, t + 2);
      Vec3 n = Cross(b - a, c - a);
      EXPECT_GT(Dot(n, m.vertices[m.indices[t]].normal), 0) << "triangle " << t / 3;
    }
  }
  // Two points enclose no area, so the result is an empty mesh and not a pair of walls.
  EXPECT_TRUE(meshes::Extrusion({{0, 0}, {1, 0}}, 1).indices.empty());
}

TEST(Meshes, PatternCoordinatesStayInMetresWhateverTheScale) {
  // A 1 m box stretched to a 4 m wall: its pattern spans 4 m along the wall, not 1.
  MeshData wall = meshes::Box({1, 1, 1}, {4, 3, 0.2f});
  // The limits start reversed so that the first vertex of the +z face sets both.
  float minU = 1e9f, maxU = -1e9f;
  for (const MeshVertex& v : wall.vertices)
    if (v.normal.z > 0.5f) {
      minU = std::min(minU, v.uv.x);
      maxU = std::max(maxU, v.uv.x);
    }
  EXPECT_FLOAT_EQ(maxU - minU, 4);
}

TEST(Meshes, MergingTransformsPointsAndNormalsAndKeepsMirroredFacesOutward) {
  MeshData box = meshes::Box({1, 1, 1});
  MeshData merged;
  AppendTransformed(merged, box, Mat4::TRS({10, 0, 0}, Quat::FromEuler(0, 90, 0), {2, 1, 1}), Color{1, 0, 0, 1});
  // A scale of -1 on one axis reverses the winding, so the merge has to turn these triangles back
  // for the check below to hold.
  AppendTransformed(merged, box, Mat4::TRS({-10, 0, 0}, Quat::Identity(), {-1, 1, 1}), Color::White());
  ASSERT_EQ(merged.TriangleCount(), 24);
  EXPECT_NEAR(merged.bounds.max.x, 10.5f, 1e-5f);  // the 2 m axis turned to z
  EXPECT_NEAR(merged.bounds.max.z, 1.0f, 1e-5f);
  EXPECT_EQ(merged.vertices[0].color, (Color{1, 0, 0, 1}));
  for (size_t t = 0; t < merged.indices.size(); t += 3) {
    Vec3 a = Corner(merged, t), b = Corner(merged, t + 1), c = Corner(merged, t + 2);
    // Each box has 12 triangles, or 36 indices, so indices below 36 belong to the first box.
    // Facing is measured from that box's own centre, since neither stands at the origin.
    Vec3 centre = t < 36 ? Vec3{10, 0, 0} : Vec3{-10, 0, 0};
    EXPECT_GT(Dot(Cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0) << "triangle " << t / 3;
    // The first box is scaled unevenly, so its normals must still come out at unit length.
    EXPECT_NEAR(merged.vertices[merged.indices[t]].normal.Length(), 1, 1e-5f);
  }
}

// Static shapes are placed in their batches' cells by bounds made without the mesh: they must be the
// mesh's bounds exactly, or a shape could land in another cell.
TEST(Meshes, BoundsWithoutTheMeshAreTheMeshesBoundsExactly) {
  const std::vector<Vec2> lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  const std::vector<Vec2> clockwise(lShape.rbegin(), lShape.rend());
  const std::vector<Vec2> collinear{{0, 0}, {1, 0}, {2, 0}};
  struct Case {
    const char* what;
    MeshData mesh;
    Bounds bounds;
  };
  const Vec3 scale{1.7f, 0.3f, 2.9f};  // moves no vertex, only pattern coordinates
  // With 3 or 7 sides a cylinder does not reach its radius at both ends of x and z, so bounds
  // taken from the radius alone would be too wide. For 500 sides or 1, both functions must settle
  // on the same number of sides.
  const Case cases[] = {
      {"box", meshes::Box({0.37f, 2.1f, 0.05f}, scale), meshes::BoxBounds({0.37f, 2.1f, 0.05f})},
      {"plane", meshes::Plane({3.3f, 0.7f}, scale), meshes::PlaneBounds({3.3f, 0.7f})},
      {"cylinder of 3", meshes::Cylinder(0.31f, 0.9f, 3), meshes::CylinderBounds(0.31f, 0.9f, 3)},
      {"cylinder of 7", meshes::Cylinder(0.03f, 0.12f, 7), meshes::CylinderBounds(0.03f, 0.12f, 7)},
      {"cylinder of 16", meshes::Cylinder(1.3f, 2.0f, 16), meshes::CylinderBounds(1.3f, 2.0f, 16)},
      {"cylinder clamped", meshes::Cylinder(0.5f, 1, 500), meshes::CylinderBounds(0.5f, 1, 500)},
      {"cylinder too few", meshes::Cylinder(0.5f, 1, 1), meshes::CylinderBounds(0.5f, 1, 1)},
      {"sphere of 5", meshes::Sphere(0.23f, 5), meshes::SphereBounds(0.23f, 5)},
      {"sphere of 24", meshes::Sphere(0.7f, 24), meshes::SphereBounds(0.7f, 24)},
      {"extrusion", meshes::Extrusion(lShape, 0.8f), meshes::ExtrusionBounds(lShape, 0.8f)},
      {"extrusion clockwise", meshes::Extrusion(clockwise, 0.8f), meshes::ExtrusionBounds(clockwise, 0.8f)},
      {"flat outline", meshes::Extrusion(collinear, 1), meshes::ExtrusionBounds(collinear, 1)},
      {"two points", meshes::Extrusion({{0, 0}, {1, 1}}, 1), meshes::ExtrusionBounds({{0, 0}, {1, 1}}, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.bounds.valid, c.mesh.bounds.valid);
    // Invalid bounds must go with a mesh without vertices; min and max are not compared then.
    if (!c.bounds.valid) {
      EXPECT_TRUE(c.mesh.vertices.empty());
      continue;
    }
    EXPECT_EQ(c.bounds.min, c.mesh.bounds.min);
    EXPECT_EQ(c.bounds.max, c.mesh.bounds.max);
  }
}

}  // namespace
}  // namespace nl
