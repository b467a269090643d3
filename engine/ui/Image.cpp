#include "engine/ui/Image.h"

namespace nl {

bool Image::Covers(Vec2 local01) const {
  if (type != ImageType::Filled) return true;
  return FillCovers(fillMethod, fillOrigin, fillClockwise, fillAmount, local01);
}

}  // namespace nl
