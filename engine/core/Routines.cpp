/*
 * Keeps routines in start order and resumes each live one once per pass, dropping those that
 * finished, were stopped or lost their owner.
 */
#include "engine/core/Routines.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace nl {

RoutineRunner::Id RoutineRunner::Start(Step step, ObjectHandle owner) {
  Id id = nextId_++;
  routines_.push_back(Entry{id, std::move(step), owner});
  return id;
}

void RoutineRunner::Stop(Id id) {
  // Only marks the entry, because a step may call this while ResumeAll() is walking the vector by
  // index; erasing here would shift entries under it. The pass removes marked entries at its end.
  for (auto& e : routines_)
    if (e.id == id) e.stopped = true;
}

bool RoutineRunner::IsRunning(Id id) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const Entry& e) { return e.id == id && !e.stopped; });
}

void RoutineRunner::ResumeAll(Scene& scene) {
  // Routines started while resuming wait for the next frame.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    if (routines_[i].stopped) continue;
    if (routines_[i].owner && !scene.Resolve(routines_[i].owner)) {
      routines_[i].stopped = true;
      continue;
    }
    Step step = routines_[i].step;  // the step may start or stop routines, which can reallocate
    bool more = step();
    if (!more) routines_[i].stopped = true;
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Entry& e) { return e.stopped; }),
                  routines_.end());
}

}  // namespace nl
