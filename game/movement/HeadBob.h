// The walking camera's bob: a curve-driven sway sideways and bounce up and down around the camera's
// resting local position. The first-person controller advances it once per physics step while the
// player walks on the ground. Settings come from the level (see FirstPersonController's "m_HeadBob");
// the cycle state is the helper's own. Plain value, main thread only.
#pragma once

#include "engine/core/Math.h"
#include "game/movement/BobCurve.h"

namespace nl {
class Transform;
}

namespace nl::game {

class HeadBob {
 public:
  float horizontalBobRange = 0.04f;  // metres of sideways sway at the curve's peak
  float verticalBobRange = 0.06f;    // metres of bounce at the curve's peak
  BobCurve bobCurve = BobCurve::Wave();
  float verticalToHorizontalRatio = 2.0f;  // bounces per sway: two steps per left-right swing

  // Records the camera's local position as the centre of the bob and the distance of one step cycle
  // (world units travelled per curve unit); restarts the cycle.
  void Setup(const Transform& camera, float interval);
  // Advances the cycle by speed (world units per second) x dt / interval and returns the camera's new
  // local position: the centre plus the curve's sway in x and bounce in y, with z = 0.
  Vec3 DoHeadBob(float speed, float dt);

  const Vec3& Centre() const { return centre_; }
  float CycleX() const { return cycleX_; }
  float CycleY() const { return cycleY_; }

 private:
  Vec3 centre_{};
  float interval_ = 1.0f;
  float cycleX_ = 0, cycleY_ = 0;
};

}  // namespace nl::game
