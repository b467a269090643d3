/*
 * Plain arithmetic for one step of one agent: the caller keeps position and velocity, and only
 * FaceTravel changes anything, the object's rotation.
 */
#include "engine/nav/AgentSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

namespace nl {

Vec3 SteerTowards(const NavMeshAgent& agent, const Vec3& position, const Vec3& velocity, const Vec3& corner,
                  float remaining, float stopping, float dt) {
  float desired = std::max(agent.speed, 0.0f);
  // The highest speed this acceleration can still brake from in the distance left: at 8 m/s² with
  // 1 m to go, sqrt(16) = 4 m/s.
  if (agent.autoBraking && agent.acceleration > 0)
    desired = std::min(desired, std::sqrt(2 * agent.acceleration * (remaining - stopping)));
  const Vec3 want = (corner - position).Normalized() * desired;
  const Vec3 dv = want - velocity;
  const float maxDv = std::max(agent.acceleration, 0.0f) * dt;
  const float dvLen = dv.Length();
  return dvLen > maxDv && dvLen > 0 ? velocity + dv * (maxDv / dvLen) : want;
}

Vec3 WalkAlongCorners(const Vec3& from, const Vec3* corners, size_t count, float budget) {
  Vec3 p = from;
  // With a budget of 5 and legs of 3 m and 4 m, the walk ends halfway along the second. Budget
  // left after the last corner is dropped.
  for (size_t i = 0; i < count && budget > 0; ++i) {
    const float d = Distance(p, corners[i]);
    if (d >= budget) {
      p = p + (corners[i] - p) * (budget / d);
      budget = 0;
    } else {
      p = corners[i];
      budget -= d;
    }
  }
  return p;
}

void FaceTravel(const NavMeshAgent& agent, Transform& t, const Vec3& velocity, float dt) {
  const Vec3 flat{velocity.x, 0, velocity.z};
  // Below about 1 mm/s horizontally there is no usable heading, so the old rotation stays.
  if (flat.SqrLength() <= 1e-6f) return;
  const Quat want = Quat::LookRotation(flat.Normalized());
  t.SetRotation(Quat::RotateTowards(t.Rotation(), want, std::max(agent.angularSpeed, 0.0f) * dt));
}

}  // namespace nl
