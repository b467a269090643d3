// Which part of an Image a fill amount shows. The GL shader implements the same rule per fragment; this
// is the reference the null backend and the tests use.
//   Horizontal: origin 0 fills from the left, 1 from the right
//   Vertical:   origin 0 from the bottom, 1 from the top
//   Radial360:  origin 0 starts at the bottom, 1 right, 2 top, 3 left; sweeps clockwise or not
#pragma once

#include "engine/core/Math.h"

namespace nl {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// `local` is the point in the image's rectangle as fractions (0..1, y up).
bool FillCovers(FillMethod method, int origin, bool clockwise, float amount, Vec2 local);

}  // namespace nl
