#include "engine/render/MeshData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace nl {

void Bounds::Add(const Vec3& p) {
  if (!valid) {
    min = max = p;
    valid = true;
    return;
  }
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Bounds Bounds::Transformed(const Mat4& m) const {
  Bounds out;
  if (!valid) return out;
  for (int i = 0; i < 8; ++i) {
    Vec3 c{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    out.Add(m.TransformPoint(c));
  }
  return out;
}

void MeshData::ComputeBounds() {
  bounds = {};
  for (const MeshVertex& v : vertices) bounds.Add(v.position);
}

void MeshData::DropContents() {
  if (indices.empty()) return;  // nothing to hand over (or handed over already)
  heldIndexCount = indices.size();
  std::vector<MeshVertex>().swap(vertices);
  std::vector<uint32_t>().swap(indices);
}

uint64_t NewMeshId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

Vec2 BoxMapUv(const Vec3& p, const Vec3& n) {
  float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ay >= ax && ay >= az) return {p.x, p.z};
  if (ax >= az) return {p.z, p.y};
  return {p.x, p.y};
}

namespace meshes {
namespace {

MeshData Finish(MeshData m, const Vec3& scale) {
  for (MeshVertex& v : m.vertices) v.uv = BoxMapUv(Scale(v.position, scale), v.normal);
  m.ComputeBounds();
  m.id = NewMeshId();
  m.version = 1;
  return m;
}

void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  // a, b, c, d go round the face so that Cross(b - a, c - a) is along n.
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (const Vec3& p : {a, b, c, d}) m.vertices.push_back({p, n, {}, Color::White()});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

MeshData Box(const Vec3& size, const Vec3& scale) {
  MeshData m;
  Vec3 h = size * 0.5f;
  // +x
  Quad(m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
  // -x
  Quad(m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
  // +y
  Quad(m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
  // -y
  Quad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
  // +z
  Quad(m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
  // -z
  Quad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
  return Finish(std::move(m), scale);
}

MeshData Plane(const Vec2& size, const Vec3& scale) {
  MeshData m;
  float hx = size.x * 0.5f, hz = size.y * 0.5f;
  Quad(m, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {0, 1, 0});
  return Finish(std::move(m), scale);
}

namespace {
// The direction of a cylinder's ring point i; shared with CylinderBounds, which must match bit for bit.
Vec3 CylinderRing(int i, int segments) {
  float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
  return Vec3{std::cos(a), 0, std::sin(a)};
}
// A sphere's normal at ring r (0 at the top), segment s; shared with SphereBounds.
Vec3 SphereNormal(int r, int s, int rings, int segments) {
  float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
  float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
  return {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
}
}  // namespace

MeshData Cylinder(float radius, float height, int segments, const Vec3& scale) {
  MeshData m;
  segments = std::clamp(segments, 3, 128);
  float hy = height * 0.5f;
  auto ring = [&](int i) { return CylinderRing(i, segments); };
  for (int i = 0; i < segments; ++i) {
    Vec3 d0 = ring(i), d1 = ring(i + 1);
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({d0 * radius + Vec3{0, -hy, 0}, d0});
    m.vertices.push_back({d1 * radius + Vec3{0, -hy, 0}, d1});
    m.vertices.push_back({d1 * radius + Vec3{0, hy, 0}, d1});
    m.vertices.push_back({d0 * radius + Vec3{0, hy, 0}, d0});
    // Going round from +x towards +z, the outward side is wound (0, 3, 2), (0, 2, 1).
    m.indices.insert(m.indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
  }
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? hy : -hy;
    Vec3 n{0, cap ? 1.0f : -1.0f, 0};
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n});
    for (int i = 0; i <= segments; ++i) m.vertices.push_back({ring(i) * radius + Vec3{0, y, 0}, n});
    for (int i = 0; i < segments; ++i) {
      uint32_t a = centre + 1 + static_cast<uint32_t>(i), b = a + 1;
      if (cap) m.indices.insert(m.indices.end(), {centre, b, a});
      else m.indices.insert(m.indices.end(), {centre, a, b});
    }
  }
  return Finish(std::move(m), scale);
}

MeshData Sphere(float radius, int segments, const Vec3& scale) {
  MeshData m;
  segments = std::clamp(segments, 4, 128);
  int rings = std::max(2, segments / 2);
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      Vec3 n = SphereNormal(r, s, rings, segments);
      m.vertices.push_back({n * radius, n});
    }
  uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      uint32_t b = a + row;
      // a (upper), b (lower), a+1 (upper, further round): outward is (a, a+1, b+1), (a, b+1, b).
      if (r != 0) m.indices.insert(m.indices.end(), {a, a + 1, b + 1});
      if (r != rings - 1) m.indices.insert(m.indices.end(), {a, b + 1, b});
    }
  return Finish(std::move(m), scale);
}

std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec2>& pts) {
  std::vector<uint32_t> out;
  size_t n = pts.size();
  if (n < 3) return out;
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 &a = pts[i], &b = pts[(i + 1) % n];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  std::vector<uint32_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(area >= 0 ? i : n - 1 - i);  // make CCW
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  auto inside = [&](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
  };
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
      if (cross(a, b, c) <= 0) continue;  // reflex or degenerate corner
      bool ear = true;
      for (uint32_t j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        if (inside(pts[j], a, b, c)) { ear = false; break; }
      }
      if (!ear) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Collinear leftovers: drop the flattest corner and carry on.
      idx.erase(idx.begin());
    }
  }
  if (idx.size() == 3 && cross(pts[idx[0]], pts[idx[1]], pts[idx[2]]) > 0)
    out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

MeshData Extrusion(const std::vector<Vec2>& outline, float height, const Vec3& scale) {
  MeshData m;
  std::vector<uint32_t> tris = TriangulatePolygon(outline);
  if (tris.empty()) return Finish(std::move(m), scale);
  // Outline points are (x, z). A CCW triangle in (x, z) has Cross pointing -y in this left-handed world,
  // so the top cap reverses each triangle and the bottom keeps it.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? height : 0;
    Vec3 n{0, cap ? 1.0f : -1.0f, 0};
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const Vec2& p : outline) m.vertices.push_back({{p.x, y, p.y}, n});
    for (size_t t = 0; t < tris.size(); t += 3) {
      if (cap) m.indices.insert(m.indices.end(), {base + tris[t], base + tris[t + 2], base + tris[t + 1]});
      else m.indices.insert(m.indices.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
    }
  }
  // Sides: walk the outline counter-clockwise in (x, z); the outward normal of edge a->b is (dz, -dx).
  double area = 0;
  size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 &a = outline[i], &b = outline[(i + 1) % n];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  for (size_t k = 0; k < n; ++k) {
    size_t i = area >= 0 ? k : n - 1 - k;
    size_t j = area >= 0 ? (i + 1) % n : (i + n - 1) % n;
    Vec2 a = outline[i], b = outline[j];
    Vec2 d = b - a;
    if (d.Length() < 1e-6f) continue;
    Vec3 normal = Vec3{d.y, 0, -d.x}.Normalized();
    Vec3 a0{a.x, 0, a.y}, b0{b.x, 0, b.y}, a1{a.x, height, a.y}, b1{b.x, height, b.y};
    // Cross(b0 - a0, a1 - a0) = (dx,0,dz) x (0,h,0) = (-dz h, 0, dx h): inward, so go a0, a1, b1, b0.
    Quad(m, a0, a1, b1, b0, normal);
  }
  return Finish(std::move(m), scale);
}

// The bounds of the shapes above without making them: the same points, so the same floats.
Bounds BoxBounds(const Vec3& size) {
  Bounds b;
  Vec3 h = size * 0.5f;
  b.Add({-h.x, -h.y, -h.z});
  b.Add(h);
  return b;
}

Bounds PlaneBounds(const Vec2& size) {
  Bounds b;
  float hx = size.x * 0.5f, hz = size.y * 0.5f;
  b.Add({-hx, 0, -hz});
  b.Add({hx, 0, hz});
  return b;
}

Bounds CylinderBounds(float radius, float height, int segments) {
  Bounds b;
  segments = std::clamp(segments, 3, 128);
  float hy = height * 0.5f;
  for (float y : {-hy, hy}) {
    b.Add({0, y, 0});  // the caps' centres
    for (int i = 0; i <= segments; ++i) b.Add(CylinderRing(i, segments) * radius + Vec3{0, y, 0});
  }
  return b;
}

Bounds SphereBounds(float radius, int segments) {
  Bounds b;
  segments = std::clamp(segments, 4, 128);
  int rings = std::max(2, segments / 2);
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) b.Add(SphereNormal(r, s, rings, segments) * radius);
  return b;
}

Bounds ExtrusionBounds(const std::vector<Vec2>& outline, float height) {
  Bounds b;
  if (TriangulatePolygon(outline).empty()) return b;  // no mesh either
  for (const Vec2& p : outline) {
    b.Add({p.x, 0, p.y});
    b.Add({p.x, height, p.y});
  }
  return b;
}

}  // namespace meshes

namespace {

// `src` transformed by `model` onto the end of `dst`; `worldUv` re-maps the pattern coordinates where the
// vertices land, otherwise they are kept as the shape had them.
void Append(MeshData& dst, const MeshData& src, const Mat4& model, const Color& tint, bool worldUv) {
  Mat4 inv = model.Inverse();
  uint32_t base = static_cast<uint32_t>(dst.vertices.size());
  for (const MeshVertex& v : src.vertices) {
    MeshVertex w;
    w.position = model.TransformPoint(v.position);
    // Normal by the inverse transpose: n' = (M^-1)^T n.
    Vec3 n{inv.At(0, 0) * v.normal.x + inv.At(1, 0) * v.normal.y + inv.At(2, 0) * v.normal.z,
           inv.At(0, 1) * v.normal.x + inv.At(1, 1) * v.normal.y + inv.At(2, 1) * v.normal.z,
           inv.At(0, 2) * v.normal.x + inv.At(1, 2) * v.normal.y + inv.At(2, 2) * v.normal.z};
    w.normal = n.Normalized();
    w.uv = worldUv ? BoxMapUv(w.position, w.normal) : v.uv;
    w.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
    dst.vertices.push_back(w);
    dst.bounds.Add(w.position);
  }
  // A mirroring transform (negative scale) turns the winding inside out: flip it back.
  const bool mirrored = IsMirroring(model);
  for (size_t i = 0; i < src.indices.size(); i += 3) {
    uint32_t a = base + src.indices[i], b = base + src.indices[i + 1], c = base + src.indices[i + 2];
    if (mirrored) dst.indices.insert(dst.indices.end(), {a, c, b});
    else dst.indices.insert(dst.indices.end(), {a, b, c});
  }
}

}  // namespace

bool IsMirroring(const Mat4& model) {
  Vec3 c0{model.At(0, 0), model.At(1, 0), model.At(2, 0)};
  Vec3 c1{model.At(0, 1), model.At(1, 1), model.At(2, 1)};
  Vec3 c2{model.At(0, 2), model.At(1, 2), model.At(2, 2)};
  return Dot(Cross(c0, c1), c2) < 0;
}

void AppendTransformed(MeshData& dst, const MeshData& src, const Mat4& model, const Color& tint) {
  Append(dst, src, model, tint, true);
}

void AppendMoved(MeshData& dst, const MeshData& src, const Mat4& model, const Color& tint) {
  Append(dst, src, model, tint, false);
}

void AppendPositions(MeshData& dst, const MeshData& src, const Mat4& model, PositionWelds& welds) {
  std::vector<uint32_t> at(src.vertices.size());
  for (size_t i = 0; i < src.vertices.size(); ++i) {
    MeshVertex w;
    w.position = model.TransformPoint(src.vertices[i].position);
    PositionWelds::Key key;
    std::memcpy(key.data(), &w.position, sizeof key);
    auto [it, added] = welds.index.try_emplace(key, static_cast<uint32_t>(dst.vertices.size()));
    if (added) {
      dst.vertices.push_back(w);
      dst.bounds.Add(w.position);
    }
    at[i] = it->second;
  }
  for (uint32_t i : src.indices) dst.indices.push_back(at[i]);
  dst.positionsOnly = true;
}

size_t PositionWelds::Hash::operator()(const Key& k) const {
  uint64_t h = 1469598103934665603ull;
  for (uint32_t w : k) h = (h ^ w) * 1099511628211ull;
  return static_cast<size_t>(h);
}

}  // namespace nl
