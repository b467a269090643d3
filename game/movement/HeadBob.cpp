#include "game/movement/HeadBob.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace nl::game {

void HeadBob::Setup(const Transform& camera, float interval) {
  centre_ = camera.LocalPosition();
  interval_ = interval;
  cycleX_ = cycleY_ = 0;
}

Vec3 HeadBob::DoHeadBob(float speed, float dt) {
  Vec3 p{centre_.x + bobCurve.Evaluate(cycleX_) * horizontalBobRange,
         centre_.y + bobCurve.Evaluate(cycleY_) * verticalBobRange, 0.0f};
  if (interval_ > 0) {
    float advance = speed * dt / interval_;
    cycleX_ += advance;
    cycleY_ += advance * verticalToHorizontalRatio;
  }
  // Wrap into one cycle; fmod keeps a huge step (a very fast walk) from drifting out of range.
  float length = bobCurve.Length();
  if (length > 0) {
    if (cycleX_ > length) cycleX_ = std::fmod(cycleX_, length);
    if (cycleY_ > length) cycleY_ = std::fmod(cycleY_, length);
  }
  return p;
}

}  // namespace nl::game
