/*
 * Keeps a record per finger and turns raw pointer events into touch phases. A frame runs
 * BeginFrame, then the events, then EndFrame; events change the records, and the list behind
 * Touches() stays as it was until EndFrame rebuilds it. A lifted finger's record survives that
 * EndFrame, so its end is listed once, and the next BeginFrame drops it.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>

namespace nl {

const char* TouchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

TouchTracker::Pointer* TouchTracker::Find(uint64_t key) {
  for (auto& p : pointers_)
    if (p.key == key) return &p;
  return nullptr;
}

const TouchTracker::Pointer* TouchTracker::Find(uint64_t key) const {
  for (auto& p : pointers_)
    if (p.key == key) return &p;
  return nullptr;
}

// With ids 0 and 2 in use this gives 1. A finger that ended this frame still holds its id until
// BeginFrame drops it.
int TouchTracker::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.fingerId == id; });
    if (!used) return id;
  }
}

void TouchTracker::BeginFrame() {
  // Dropping comes first, since the loop below overwrites the phase and would bring ended fingers
  // back as Stationary.
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [](const Pointer& p) {
                                   return p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled;
                                 }),
                  pointers_.end());
  for (auto& p : pointers_) {
    p.lastPosition = p.position;
    p.beganThisFrame = false;
    // Cancel wins when a finger was both lifted and canceled in the frame it began.
    if (p.deferredCancel) p.phase = TouchPhase::Canceled;
    else if (p.deferredUp) p.phase = TouchPhase::Ended;
    else p.phase = TouchPhase::Stationary;
    p.deferredUp = p.deferredCancel = false;
  }
}

void TouchTracker::Down(uint64_t key, Vec2 position) {
  if (Pointer* p = Find(key)) {
    // A second down for a finger we track (a backend that lost an up): treat it as a move.
    if (p->phase != TouchPhase::Ended && p->phase != TouchPhase::Canceled && !p->deferredUp && !p->deferredCancel)
      Move(key, position);
    return;
  }
  Pointer p;
  p.key = key;
  p.fingerId = FreeFingerId();
  p.position = p.lastPosition = position;
  p.phase = TouchPhase::Began;
  p.beganThisFrame = true;
  pointers_.push_back(p);
}

void TouchTracker::Move(uint64_t key, Vec2 position) {
  Pointer* p = Find(key);
  if (!p || p->phase == TouchPhase::Ended || p->phase == TouchPhase::Canceled || p->deferredUp || p->deferredCancel)
    return;
  p->position = position;
}

void TouchTracker::Up(uint64_t key, Vec2 position) {
  // The move must come first: once lifted, the finger ignores new positions.
  Move(key, position);
  Up(key);
}

void TouchTracker::Up(uint64_t key) {
  Pointer* p = Find(key);
  if (!p || p->phase == TouchPhase::Ended || p->phase == TouchPhase::Canceled) return;
  // Ending it now would overwrite Began before EndFrame could list it.
  if (p->beganThisFrame) p->deferredUp = true;
  else p->phase = TouchPhase::Ended;
}

void TouchTracker::Cancel(uint64_t key) {
  Pointer* p = Find(key);
  if (!p || p->phase == TouchPhase::Ended || p->phase == TouchPhase::Canceled) return;
  if (p->beganThisFrame) p->deferredCancel = true;
  else p->phase = TouchPhase::Canceled;
}

void TouchTracker::CancelAll() {
  for (auto& p : pointers_) Cancel(p.key);
}

bool TouchTracker::IsDown(uint64_t key) const {
  const Pointer* p = Find(key);
  return p && p->phase != TouchPhase::Ended && p->phase != TouchPhase::Canceled && !p->deferredUp &&
         !p->deferredCancel;
}

// Points into pointers_, so use it before the next Down or BeginFrame, which can shift the
// records.
const Vec2* TouchTracker::PositionOf(uint64_t key) const {
  const Pointer* p = Find(key);
  return p ? &p->position : nullptr;
}

int TouchTracker::FingerIdOf(uint64_t key) const {
  const Pointer* p = Find(key);
  return p ? p->fingerId : -1;
}

void TouchTracker::EndFrame() {
  touches_.clear();
  for (auto& p : pointers_) {
    // Began and Ended stay as they are even if the finger moved; the delta still shows the
    // movement, so 200 to 230 to 260 in one frame gives 60.
    if (p.phase == TouchPhase::Stationary && !(p.position == p.lastPosition)) p.phase = TouchPhase::Moved;
    Touch t;
    t.fingerId = p.fingerId;
    t.position = p.position;
    t.deltaPosition = p.position - p.lastPosition;
    t.phase = p.phase;
    touches_.push_back(t);
  }
}

}  // namespace nl
