// A list of bound calls, as UI events and animation events use them: each names a target object (empty:
// the object that owns the event), a "Class.Operation" registered with the ComponentRegistry, and an
// optional argument. Targets are looked up at every call, so a binding never holds a stale pointer.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace nl {

class Scene;
class SceneObject;

struct EventBinding {
  std::string target;  // object name or path; empty means the owner
  std::string call;    // "Class.Operation"
  Value arg;
};

class EventList {
 public:
  std::vector<EventBinding> bindings;

  // Calls every binding in order. Bindings whose target or component is missing are skipped.
  void Invoke(Scene& scene, SceneObject* owner) const;
  bool Empty() const { return bindings.empty(); }
  void Add(EventBinding b) { bindings.push_back(std::move(b)); }
};

}  // namespace nl
