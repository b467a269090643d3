#include "game/movement/BobCurve.h"

namespace nl::game {

BobCurve BobCurve::Wave() { return BobCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}, {1.5f, -1.0f}, {2.0f, 0.0f}}); }

bool BobCurve::SetKeys(std::vector<Vec2> keys) {
  for (size_t i = 1; i < keys.size(); ++i)
    if (!(keys[i].x > keys[i - 1].x)) return false;
  keys_ = std::move(keys);
  return true;
}

float BobCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().x) return keys_.front().y;
  if (time >= keys_.back().x) return keys_.back().y;
  size_t i = 1;
  while (keys_[i].x < time) ++i;
  const Vec2& a = keys_[i - 1];
  const Vec2& b = keys_[i];
  // Slopes from the neighbours (Catmull-Rom on uneven spacing). A curve that ends where it starts is a
  // loop: its ends take their slope across the seam, so the bob does not pause there; otherwise flat.
  const size_t n = keys_.size();
  const bool loop = n > 2 && keys_.front().y == keys_.back().y;
  auto slope = [this, n, loop](size_t k) {
    if (k > 0 && k + 1 < n) return (keys_[k + 1].y - keys_[k - 1].y) / (keys_[k + 1].x - keys_[k - 1].x);
    if (!loop) return 0.0f;
    return (keys_[1].y - keys_[n - 2].y) / ((keys_[1].x - keys_[0].x) + (keys_[n - 1].x - keys_[n - 2].x));
  };
  float span = b.x - a.x;
  float t = (time - a.x) / span;
  float t2 = t * t, t3 = t2 * t;
  float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * a.y + h10 * span * slope(i - 1) + h01 * b.y + h11 * span * slope(i);
}

}  // namespace nl::game
