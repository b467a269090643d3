// Turns draw commands into triangles in screen pixels: plain and sliced quads, horizontal, vertical and
// radial fills cut exactly (the fan of a radial fill follows the rectangle's edge), text quads snapped
// to whole pixels when unrotated. Pure CPU; the drawing backend uploads the result.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace nl {

struct UiVertex {
  Vec2 position;  // screen pixels, bottom-left origin
  Vec2 uv;        // texture coordinates, v = 0 at the top row
  Color color;
};

// Texture coordinates of a picture: u0..u1 left to right, vTop..vBottom.
struct UvRect {
  float u0 = 0, vTop = 0, u1 = 1, vBottom = 1;
};

// Appends the triangles of `cmd` (three vertices each). `uv` maps the whole picture; `uvBorder` is the
// sliced corner size as a fraction of the picture (0..0.5).
void Tessellate(const UiDrawCommand& cmd, const UvRect& uv, float uvBorder, std::vector<UiVertex>& out);

// The filled part of the unit square as a polygon (fractions 0..1, counter-clockwise), for tests and
// for Tessellate.
std::vector<Vec2> FillPolygon(FillMethod method, int origin, bool clockwise, float amount);

}  // namespace nl
