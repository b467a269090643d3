// How the navigation mesh is built, on any one object of a level (defaults when there is none). The
// agent values describe the walker the mesh is made for: the mesh keeps `agentRadius` from walls, needs
// `agentHeight` of headroom, climbs steps up to `agentMaxClimb` and slopes up to `agentMaxSlope`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

class NavMeshSettings : public ComponentOf<NavMeshSettings> {
 public:
  float agentRadius = 0.3f;     // metres
  float agentHeight = 1.8f;     // metres
  float agentMaxClimb = 0.3f;   // metres
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.1f;        // metres: horizontal resolution (0.2 and up closes 0.9 m doors)
  float cellHeight = 0.05f;     // metres: vertical resolution
  // Half size of the box a point is looked for in (destinations, placement), metres. The height keeps
  // a point on its own storey.
  Vec3 queryExtents{0.5f, 1.0f, 0.5f};
};

}  // namespace nl
