// The controller of an Animator as a level field: either the name of a file in assets/anim/
// ("door_swing") or the controller itself inline ({"parameters", "clips", "states", "default"}).
// Inline controllers are checked as they are read; named ones, and every track target and event call
// against the animated object, once every object of the level exists.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/anim/AnimatorController.h"
#include "engine/core/FieldTraits.h"

namespace nl {

struct ControllerRef {
  std::string name;  // file name, empty when inline or unset
  std::shared_ptr<const AnimatorController> graph;
  std::shared_ptr<const nlohmann::json> inlineJson;  // as written, to write it back

  bool empty() const { return name.empty() && !graph; }
};

// An inline controller, parsed (FieldError on a mistake). Equal ones share one graph and one copy of
// their JSON while any holder is alive: every door of a prefab writes the same controller.
struct InlineController {
  std::shared_ptr<const AnimatorController> graph;
  std::shared_ptr<const nlohmann::json> source;
};
InlineController ShareInlineController(const nlohmann::json& j);

// Loads a named controller through the scene's AnimationSystem and checks it against `owner`.
std::optional<FieldError> ResolveController(ControllerRef& ref, Scene& scene, SceneObject& owner);
// Checks that every track target exists below `owner` and every event names a registered operation
// with the right argument on a component that `owner` carries. Paths are relative to the controller.
std::optional<FieldError> CheckControllerFor(const AnimatorController& ctl, Scene& scene, SceneObject& owner);

template <>
struct FieldTraits<ControllerRef> {
  static constexpr bool kHasRefs = true;
  static const char* Expected() { return "the name of a controller in assets/anim, or a controller {\"states\", ...}"; }
  static void Read(const nlohmann::json& j, ControllerRef& r) {
    r = ControllerRef{};
    if (j.is_null()) return;
    if (j.is_string() && !j.get<std::string>().empty()) {
      r.name = j.get<std::string>();
      return;
    }
    if (!j.is_object()) throw FieldError{"", Expected()};
    InlineController shared = ShareInlineController(j);
    r.graph = std::move(shared.graph);
    r.inlineJson = std::move(shared.source);
  }
  static nlohmann::json Write(const ControllerRef& r) {
    if (!r.name.empty()) return r.name;
    return r.graph && r.inlineJson ? *r.inlineJson : nlohmann::json(nullptr);
  }
  static std::optional<FieldError> Resolve(ControllerRef& r, Scene& s, SceneObject& owner) {
    return ResolveController(r, s, owner);
  }
  static void Remap(ControllerRef&, const std::unordered_map<ObjectHandle, SceneObject*>&) {}
};

}  // namespace nl
