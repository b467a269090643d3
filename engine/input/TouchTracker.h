// Turns pointer events (down, move, up, cancel per backend pointer) into the per-frame touch list with
// phases. A finger that goes down and up within one frame is still seen as Began, then Ended in the next
// frame, so no tap is lost between two reads. Touches are listed in the order their fingers went down.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Touch.h"

namespace nl {

class TouchTracker {
 public:
  // Frame boundaries: BeginFrame drops touches that ended last frame and applies lifts deferred from it;
  // EndFrame settles the phases (Moved or Stationary) and builds the list.
  void BeginFrame();
  void EndFrame();

  void Down(uint64_t pointer, Vec2 position);
  void Move(uint64_t pointer, Vec2 position);
  void Up(uint64_t pointer, Vec2 position);
  void Up(uint64_t pointer);
  void Cancel(uint64_t pointer);
  void CancelAll();

  bool IsDown(uint64_t pointer) const;  // down and not lifted
  const Vec2* PositionOf(uint64_t pointer) const;
  int FingerIdOf(uint64_t pointer) const;  // -1 when not tracked
  const std::vector<Touch>& Touches() const { return touches_; }

 private:
  struct Pointer {
    uint64_t key = 0;
    int fingerId = 0;
    Vec2 position;
    Vec2 lastPosition;
    TouchPhase phase = TouchPhase::Began;
    bool beganThisFrame = false;
    bool deferredUp = false;
    bool deferredCancel = false;
  };
  Pointer* Find(uint64_t key);
  const Pointer* Find(uint64_t key) const;
  int FreeFingerId() const;

  std::vector<Pointer> pointers_;  // in the order the fingers went down
  std::vector<Touch> touches_;
};

}  // namespace nl
