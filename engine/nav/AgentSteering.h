// The part of an agent's step every navigation backend shares: how fast it wants to go (braking as it
// nears the end), how its velocity turns towards that within its acceleration, how far it gets along
// the path's corners, and which way it faces. The backends keep what depends on their mesh: the corners
// themselves and keeping the walked point on the surface.
#pragma once

#include <cstddef>

#include "engine/core/Math.h"

namespace nl {

class NavMeshAgent;
class Transform;

// The velocity after one step of `dt` seconds heading for `corner`, with `remaining` metres to the end
// of the path and stopping `stopping` metres short of it.
Vec3 SteerTowards(const NavMeshAgent& agent, const Vec3& position, const Vec3& velocity, const Vec3& corner,
                  float remaining, float stopping, float dt);

// Where a walk of `budget` metres from `from` ends along the corners: a step that passes a corner turns
// there instead of cutting through.
Vec3 WalkAlongCorners(const Vec3& from, const Vec3* corners, size_t count, float budget);

// Turns the agent's object towards its direction of travel at its angular speed.
void FaceTravel(const NavMeshAgent& agent, Transform& t, const Vec3& velocity, float dt);

}  // namespace nl
