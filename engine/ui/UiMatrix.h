// A 2D affine transform for UI layout: maps a point (x, y) to (a x + c y + tx, b x + d y + ty).
// Used for widget rotation and scale (the prize wheel turns its image about z).
#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace nl {

struct UiMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static UiMatrix Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static UiMatrix Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static UiMatrix Rotate(float degrees) {
    float r = degrees * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  UiMatrix operator*(const UiMatrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  UiMatrix Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  bool IsAxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
};

}  // namespace nl
