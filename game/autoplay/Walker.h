// The automatic player's legs and eyes: it walks a route by holding a finger on the movement pad and
// turns the view with look drags, as a player's thumbs do, and it aims the view at a point (the centre
// of the screen is where the game's look ray goes). It reads the pad's geometry from the touch controls
// and the look sensitivity from the player, so a drag of so many pixels turns by the angle it wants in
// this frame. Main thread only; one Step or Aim per frame.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "game/autoplay/HouseMap.h"

namespace nl {
class Scene;
class SceneObject;
}  // namespace nl

namespace nl::autoplay {

class Hands;

class Walker {
 public:
  Walker(Scene& scene, Hands& hands);

  enum class Status { Walking, Arrived, Stuck };

  // Starts walking a route (from wherever the player stands now).
  void Follow(const Route& route);
  bool HasRoute() const { return active_; }
  const Route& CurrentRoute() const { return route_; }
  // Metres still to walk along the route.
  float Remaining() const;
  // Index of the next corner.
  size_t NextCorner() const { return next_; }
  // One frame along the route: pad finger and turning. `slow` walks at a creeping pace.
  Status Step(bool slow = false);
  // Takes the finger off the pad.
  void StopWalking();

  // One frame of turning the view towards `point`; true when it looks there within `toleranceDeg`.
  bool Aim(const Vec3& point, float toleranceDeg = 2.0f);
  // Levels the view (pitch) and turns the body to `headingDeg`; true when there.
  bool Face(float headingDeg, float pitchDeg = -5.0f, float toleranceDeg = 3.0f);
  // Lifts the look finger (before a tap, whose touch would move the drag's starting point).
  void LiftLook();
  // Everything off the screen.
  void Release();

  Vec3 PlayerPosition() const;
  // Where the player stands: the bottom of its capsule, the point to plan from.
  Vec3 FeetPosition() const { return PlayerPosition() - Vec3{0, 0.8f, 0}; }
  Vec3 EyePosition() const;
  float Heading() const;  // degrees, 0 along +z, 90 along +x
  float Pitch() const;    // degrees, up positive

 private:
  void Turn(float yawDeg, float pitchDeg);
  void PadForward(float speed);  // 0..1 of full walking pace
  Vec2 LookAnchor();

  Scene& scene_;
  Hands& hands_;
  Route route_;
  bool active_ = false;
  size_t next_ = 0;
  int lookFinger_;
  std::optional<Vec2> anchor_;
  Vec3 progressAt_{};
  double progressTime_ = 0;
};

// Signed difference b - a of two angles, in (-180, 180].
float AngleDelta(float a, float b);

}  // namespace nl::autoplay
