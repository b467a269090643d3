/*
 * Samples a keyframed track at a given time: finds the keys on either side, shapes the blend by
 * the track's interpolation and mixes the two values. Sampling needs at least one key, and times
 * in ascending order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace nl {

namespace {

// The key segment around t and the blend inside it.
void Locate(const AnimTrack& tr, float t, size_t& a, size_t& b, float& u) {
  const auto& ts = tr.times;
  if (ts.size() == 1 || t <= ts.front()) {
    a = b = 0;
    u = 0;
    return;
  }
  if (t >= ts.back()) {
    a = b = ts.size() - 1;
    u = 0;
    return;
  }
  // The first key later than t. With times 0, 1, 3 and t = 1.5, b = 2, a = 1 and u = 0.25, which
  // Smooth turns into about 0.156. Where two keys share a time, the later one applies from that
  // time on.
  b = static_cast<size_t>(std::upper_bound(ts.begin(), ts.end(), t) - ts.begin());
  a = b - 1;
  float span = ts[b] - ts[a];
  u = span > 0 ? (t - ts[a]) / span : 1.0f;
  switch (tr.interp) {
    case AnimInterp::Linear: break;
    case AnimInterp::Smooth: u = u * u * (3.0f - 2.0f * u); break;
    case AnimInterp::Step: u = 0; break;
  }
}

Vec3 V3(const std::array<float, 4>& v) { return {v[0], v[1], v[2]}; }

}  // namespace

Vec3 AnimTrack::SampleVec3(float t) const {
  size_t a, b;
  float u;
  Locate(*this, t, a, b, u);
  return Lerp(V3(values[a]), V3(values[b]), u);
}

Quat AnimTrack::SampleQuat(float t) const {
  // Euler keys are blended as degrees and converted afterwards, so keys from 0 to 360 make a full
  // turn; a slerp between those two rotations would not move.
  if (channel == AnimChannel::Euler) return Quat::FromEuler(SampleVec3(t));
  size_t a, b;
  float u;
  Locate(*this, t, a, b, u);
  Quat qa{values[a][0], values[a][1], values[a][2], values[a][3]};
  Quat qb{values[b][0], values[b][1], values[b][2], values[b][3]};
  return a == b ? qa : Quat::Slerp(qa, qb, u);
}

}  // namespace nl
