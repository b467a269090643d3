#include "engine/ui/Fill.h"

#include <cmath>

namespace nl {

bool FillCovers(FillMethod method, int origin, bool clockwise, float amount, Vec2 local) {
  if (amount >= 1) return true;
  if (amount <= 0) return false;
  switch (method) {
    case FillMethod::Horizontal: return origin == 1 ? local.x >= 1 - amount : local.x <= amount;
    case FillMethod::Vertical: return origin == 1 ? local.y >= 1 - amount : local.y <= amount;
    case FillMethod::Radial360: {
      // Angle of the point about the centre, measured from the origin's direction in the sweep's sense.
      float dx = local.x - 0.5f, dy = local.y - 0.5f;
      float a = std::atan2(dy, dx);  // counter-clockwise from +x
      const float start[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
      float rel = a - start[origin & 3];
      if (clockwise) rel = -rel;
      const float twoPi = 2 * kPi;
      rel = std::fmod(rel, twoPi);
      if (rel < 0) rel += twoPi;
      return rel <= amount * twoPi;
    }
  }
  return true;
}

}  // namespace nl
