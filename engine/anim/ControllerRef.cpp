/*
 * Shares inline controllers between equal definitions and checks a controller against the object
 * it will animate. ResolveController first loads the graph of a named reference, then hands it to
 * CheckControllerFor, which stops at the first mistake; an inline reference already has its graph
 * and goes straight to the check. Both return mistakes as values, while ShareInlineController lets
 * those of the parser through as exceptions.
 */
#include "engine/anim/ControllerRef.h"

#include <mutex>
#include <vector>

#include "engine/core/JsonPointer.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ControllerLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl {

InlineController ShareInlineController(const nlohmann::json& j) {
  struct Entry {
    size_t hash;
    std::weak_ptr<const AnimatorController> graph;
    std::weak_ptr<const nlohmann::json> source;
  };
  static std::mutex mutex;
  // Weak references, so the table itself keeps no controller alive; an entry is usable only while
  // both its graph and its JSON have holders.
  static std::vector<Entry> entries;
  const size_t hash = std::hash<nlohmann::json>{}(j);
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (const Entry& e : entries) {
      if (e.hash != hash) continue;
      InlineController found{e.graph.lock(), e.source.lock()};
      // The hash only narrows the search. Comparing the JSON keeps different controllers with
      // equal hashes apart.
      if (found.graph && found.source && *found.source == j) return found;
    }
  }
  // Parsed outside the lock; a mistake throws before anything is kept.
  InlineController made{ParseAnimatorController(j), std::make_shared<const nlohmann::json>(j)};
  std::lock_guard<std::mutex> lock(mutex);
  std::erase_if(entries, [](const Entry& e) { return e.graph.expired() || e.source.expired(); });
  entries.push_back({hash, made.graph, made.source});
  return made;
}

std::optional<FieldError> CheckControllerFor(const AnimatorController& ctl, Scene& scene, SceneObject& owner) {
  for (const AnimationClip& clip : ctl.clips) {
    std::string at = "/clips/" + EscapeJsonPointer(clip.name);
    for (const AnimTrack& t : clip.tracks)
      if (!t.target.empty() && !owner.FindChild(t.target))
        return FieldError{at + "/tracks/" + std::to_string(t.source) + "/target", "a path below " + owner.Path(),
                          "\"" + t.target + "\" (no such object)"};
    const ComponentRegistry* reg = scene.Registry();
    // Without a registry the events go unchecked, but track targets are still checked for each
    // clip.
    if (!reg) continue;
    for (const AnimEvent& e : clip.events) {
      std::string eat = at + "/events/" + std::to_string(e.source);
      const EventBinding& b = e.call.bindings.front();
      size_t dot = b.call.rfind('.');
      const ClassInfo* cls = reg->Find(std::string_view(b.call).substr(0, dot));
      if (!cls) return FieldError{eat + "/call", "a known component class before the dot", "\"" + b.call + "\""};
      const OperationInfo* op = cls->FindOperation(b.call.substr(dot + 1));
      if (!op) return FieldError{eat + "/call", "an operation registered for " + cls->name, "\"" + b.call + "\""};
      ValueKind given = KindOf(b.arg);
      // An Int is accepted where the operation takes a Float, but not the reverse. A missing
      // argument is reported at the event itself, as there is no "/arg" to point to.
      if (given != op->argument && !(op->argument == ValueKind::Float && given == ValueKind::Int))
        return FieldError{eat + (given == ValueKind::None ? "" : "/arg"), ValueKindName(op->argument), ValueKindName(given)};
      if (!cls->findOn(owner))
        return FieldError{eat + "/call", "an operation of a component on " + owner.Path(),
                          "\"" + b.call + "\" (the object has no " + cls->name + ")"};
    }
  }
  return std::nullopt;
}

// A graph that is already set is not loaded again, so a repeated call only repeats the check.
std::optional<FieldError> ResolveController(ControllerRef& ref, Scene& scene, SceneObject& owner) {
  if (!ref.graph && !ref.name.empty()) {
    std::string err;
    if (AnimationSystem* sys = scene.Get<AnimationSystem>()) {
      ref.graph = sys->Controllers().Load(ref.name, &err);
    } else {
      // One library for all scenes without an AnimationSystem; being static, it keeps its cache
      // between calls.
      static ControllerLibrary fallback(DefaultControllerDir());
      ref.graph = fallback.Load(ref.name, &err);
    }
    if (!ref.graph) return FieldError{"", "the name of a controller in assets/anim", "\"" + ref.name + "\" (" + err + ")"};
  }
  // A reference with neither name nor graph is valid: the field is simply unset.
  if (!ref.graph) return std::nullopt;
  auto e = CheckControllerFor(*ref.graph, scene, owner);
  if (e && !ref.name.empty()) {
    // The mistake is inside the controller's file: say which, and where in it.
    std::string file = ref.name.ends_with(".json") ? ref.name : ref.name + ".json";
    return FieldError{"", "a controller that fits " + owner.Path(),
                      "\"" + ref.name + "\" (" + file + ": " + e->subPath + ": expected " + e->expected + ", got " +
                          e->got + ")"};
  }
  return e;
}

}  // namespace nl
