/*
 * Converts a draw command into coloured, textured triangles in screen pixels. Tessellate picks a
 * path by the command's kind and type: text, sliced image, partial fill, or else a single quad.
 * Shapes are laid out as fractions of the command's rectangle and go through toPixels last, so
 * rotation and scale carry over; unrotated text instead works in pixels directly. FillPolygon
 * supplies the outline for fills.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace nl {

namespace {

// Stretches the direction until its longer component is 0.5, the distance from the centre to an
// edge. At 45 degrees cosine and sine are about 0.707, t is 0.707 and the result is the corner (1,
// 1). The clamp removes rounding overshoot.
Vec2 OnSquareEdge(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
  return {Clamp01(0.5f + c * t), Clamp01(0.5f + s * t)};
}

}  // namespace

std::vector<Vec2> FillPolygon(FillMethod method, int origin, bool clockwise, float amount) {
  if (amount <= 0) return {};
  if (amount >= 1) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  float a = amount;
  switch (method) {
    case FillMethod::Horizontal:
      if (origin == 1) return {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}};
      return {{0, 0}, {a, 0}, {a, 1}, {0, 1}};
    case FillMethod::Vertical:
      if (origin == 1) return {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}};
      return {{0, 0}, {1, 0}, {1, a}, {0, a}};
    case FillMethod::Radial360: {
      // Origins 0 to 3 start at the bottom, right, top and left; the mask below wraps other values
      // into that range.
      const float start[4] = {-kPi / 2, 0, kPi / 2, kPi};
      float a0 = start[origin & 3];
      float dir = clockwise ? -1.0f : 1.0f;
      float sweep = a * 2 * kPi;
      std::vector<Vec2> pts{{0.5f, 0.5f}, OnSquareEdge(a0)};
      // The square's corners passed on the way, as angles from the start in the sweep's sense.
      std::vector<float> corners;
      for (int k = 0; k < 4; ++k) {
        float corner = kPi / 4 + static_cast<float>(k) * kPi / 2;
        // fmod keeps the sign, so negative results gain a full turn. Clockwise from the bottom
        // with amount 0.25, the sweep is 90 degrees and only the bottom-left corner, at 45, falls
        // inside it.
        float rel = std::fmod((corner - a0) * dir, 2 * kPi);
        if (rel < 0) rel += 2 * kPi;
        // The margin drops a corner that coincides with the start or end point, which are added
        // separately.
        if (rel > 1e-5f && rel < sweep - 1e-5f) corners.push_back(rel);
      }
      std::sort(corners.begin(), corners.end());
      for (float rel : corners) pts.push_back(OnSquareEdge(a0 + dir * rel));
      pts.push_back(OnSquareEdge(a0 + dir * sweep));
      if (clockwise) std::reverse(pts.begin() + 1, pts.end());  // keep counter-clockwise order
      return pts;
    }
  }
  return {};
}

void Tessellate(const UiDrawCommand& cmd, const UvRect& uv, float uvBorder, std::vector<UiVertex>& out) {
  const Rect& r = cmd.rect;
  auto vertex = [&](Vec2 local01, Vec2 uv01) {
    Vec2 l{r.x + local01.x * r.width, r.y + local01.y * r.height};
    UiVertex v;
    v.position = cmd.toPixels.Apply(l);
    v.uv = {uv.u0 + uv01.x * (uv.u1 - uv.u0), uv.vBottom + uv01.y * (uv.vTop - uv.vBottom)};
    v.color = cmd.color;
    return v;
  };
  auto quad = [&](Vec2 l0, Vec2 l1, Vec2 t0, Vec2 t1) {
    UiVertex a = vertex(l0, t0), b = vertex({l1.x, l0.y}, {t1.x, t0.y});
    UiVertex c = vertex(l1, t1), d = vertex({l0.x, l1.y}, {t0.x, t1.y});
    out.insert(out.end(), {a, b, c, a, c, d});
  };

  if (cmd.kind == UiDrawCommand::Kind::Text) {
    Vec2 p0 = cmd.toPixels.Apply({r.x, r.y});
    if (cmd.toPixels.IsAxisAligned() && std::fabs(cmd.toPixels.a - cmd.toPixels.d) < 1e-6f) {
      // Unrotated text: whole pixels at the size it was rendered, so glyphs stay sharp.
      p0 = {std::round(p0.x), std::round(p0.y)};
      Vec2 p1 = p0 + cmd.textPixels;
      UiVertex a{p0, {uv.u0, uv.vBottom}, cmd.color}, b{{p1.x, p0.y}, {uv.u1, uv.vBottom}, cmd.color};
      UiVertex c{p1, {uv.u1, uv.vTop}, cmd.color}, d{{p0.x, p1.y}, {uv.u0, uv.vTop}, cmd.color};
      out.insert(out.end(), {a, b, c, a, c, d});
      return;
    }
    quad({0, 0}, {1, 1}, {0, 0}, {1, 1});
    return;
  }
  if (cmd.kind == UiDrawCommand::Kind::Image && cmd.type == ImageType::Sliced && cmd.border > 0 && r.width > 0 &&
      r.height > 0) {
    float bx = cmd.border / r.width, by = cmd.border / r.height;
    // With a border of 10 in a 100 by 50 rectangle, bx is 0.1 and by is 0.2: corners keep their
    // size while the middle bands stretch.
    const float xs[4] = {0, bx, 1 - bx, 1}, ys[4] = {0, by, 1 - by, 1};
    const float ts[4] = {0, uvBorder, 1 - uvBorder, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {ts[i], ts[j]}, {ts[i + 1], ts[j + 1]});
    return;
  }
  if (cmd.kind == UiDrawCommand::Kind::Image && cmd.type == ImageType::Filled) {
    std::vector<Vec2> poly = FillPolygon(cmd.fillMethod, cmd.fillOrigin, cmd.fillClockwise, cmd.fillAmount);
    // A fan from poly[0] works because that point sees the whole outline, even for a radial fill
    // beyond half a turn, where it is the centre. Each point doubles as its texture position, so
    // the picture is cut rather than squeezed. An empty polygon adds nothing.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
      out.push_back(vertex(poly[0], poly[0]));
      out.push_back(vertex(poly[i], poly[i]));
      out.push_back(vertex(poly[i + 1], poly[i + 1]));
    }
    return;
  }
  quad({0, 0}, {1, 1}, {0, 0}, {1, 1});
}

}  // namespace nl
