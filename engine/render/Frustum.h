// The six planes of a view-projection matrix, for culling bounds against what a camera (or the sun's
// shadow map) sees.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

namespace nl {

struct Frustum {
  float planes[6][4];
  explicit Frustum(const Mat4& m) {
    // Gribb-Hartmann: rows of the clip matrix combined; a point is inside when a.x + b.y + c.z + d >= 0.
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float* p = planes[i * 2 + s];
        float sign = s ? -1.0f : 1.0f;
        for (int c = 0; c < 4; ++c) p[c] = m.At(3, c) + sign * m.At(i, c);
      }
  }
  // False for invalid (empty) bounds.
  bool Sees(const Bounds& b) const {
    if (!b.valid) return false;
    for (const auto& p : planes) {
      Vec3 v{p[0] >= 0 ? b.max.x : b.min.x, p[1] >= 0 ? b.max.y : b.min.y, p[2] >= 0 ? b.max.z : b.min.z};
      if (p[0] * v.x + p[1] * v.y + p[2] * v.z + p[3] < 0) return false;
    }
    return true;
  }
};

}  // namespace nl
