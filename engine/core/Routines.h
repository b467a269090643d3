// Timed routines: small steps resumed once per frame on the main thread, after the components' Update,
// until they report that they are done. Used for waits on asynchronous services and for fades.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/ObjectHandle.h"

namespace nl {

class Scene;

class RoutineRunner {
 public:
  using Step = std::function<bool()>;  // return true to be resumed next frame, false when done
  using Id = uint64_t;

  // The first resume happens in the frame's routine phase (the same frame when started from Update).
  // A routine with an owner stops when that object is destroyed.
  Id Start(Step step, ObjectHandle owner = {});
  void Stop(Id id);
  bool IsRunning(Id id) const;
  size_t Count() const { return routines_.size(); }

  void ResumeAll(Scene& scene);  // frame loop only

 private:
  struct Entry {
    Id id;
    Step step;
    ObjectHandle owner;
    bool stopped = false;
  };
  std::vector<Entry> routines_;
  Id nextId_ = 1;
};

}  // namespace nl
