// How far a level may reach. Every position, size and scale a level file gives is checked against
// these at load, so the physics and the navigation builder only ever see geometry of a sane size
// (a box of 1e30 m makes the navigation builder allocate without end or crash).
#pragma once

namespace nl {

inline constexpr float kLevelHalfExtent = 250.0f;  // metres from the origin along each axis
inline constexpr float kMaxLevelScale = 1000.0f;    // largest scale factor of one object along an axis

}  // namespace nl
