// Clips what its object's descendants draw, and where they catch touches, to its own rectangle (the
// viewport of a scroll view). The clip is the rectangle's bounding box on screen.
#pragma once

#include "engine/core/Component.h"

namespace nl {

class RectMask : public ComponentOf<RectMask> {};

}  // namespace nl
