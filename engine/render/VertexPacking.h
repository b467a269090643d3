// The packed forms a GPU keeps of a vertex's parts.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace nl {

// A vector of components in -1..1 as GL_INT_2_10_10_10_REV, normalised (x in the low bits, w 0); each
// component rounded to the nearest of its 1023 steps, values beyond clamped.
uint32_t PackNormal10(const Vec3& n);

// The IEEE half float nearest `f` (ties to even); beyond the largest half, infinity; NaN stays NaN.
uint16_t HalfFloat(float f);

}  // namespace nl
