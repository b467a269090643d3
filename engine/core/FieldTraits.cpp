/*
 * Turns JSON into references and event lists, and event lists back into JSON. References load in
 * two stages: ReadRefPath only keeps the path text, and ResolveRef later looks it up in the scene,
 * so a field may name an object that did not exist when it was read. RemapRef then redirects
 * handles through a map. Event bindings keep their targets as text and need no second stage.
 */
#include "engine/core/FieldTraits.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl {

const char* ValueKindName(ValueKind k) {
  switch (k) {
    case ValueKind::None: return "no argument";
    case ValueKind::Bool: return "a bool argument";
    case ValueKind::Int: return "an integer argument";
    case ValueKind::Float: return "a number argument";
    case ValueKind::String: return "a string argument";
  }
  return "?";
}

SceneObject* ResolveObjectPath(Scene& scene, SceneObject& owner, std::string_view path) {
  if (path.empty()) return nullptr;
  // Only "." alone, ".." and the prefixes "./" and "../" are relative; a name such as ".hidden"
  // still goes to the scene-wide search.
  if (path == "." ) return &owner;
  if (path.starts_with("./") || path.starts_with("../") || path == "..") return owner.FindChild(path);
  return scene.Find(path);
}

namespace detail {

void ReadRefPath(const nlohmann::json& j, ObjectRef& ref, const char* expected) {
  // Null clears the text and the handle together. A string sets only the text, so the handle is
  // not valid for the new path until ResolveRef has run.
  if (j.is_null()) { ref.path.clear(); ref.Set(nullptr); return; }
  if (!j.is_string() || j.get<std::string>().empty()) throw FieldError{"", expected};
  ref.path = j.get<std::string>();
}

std::optional<FieldError> ResolveRef(ObjectRef& ref, Scene& scene, SceneObject& owner,
                                     const std::function<int(SceneObject&)>& countOfType, const char* typeName,
                                     int& index) {
  // An empty path is a null reference, which counts as success; index keeps its value.
  if (ref.path.empty()) return std::nullopt;
  std::string_view p = ref.path;
  index = 0;
  // "Door#2" gives index 2 and path "Door"; without a '#' the index is 0.
  size_t hash = p.rfind('#');
  if (hash != std::string_view::npos) {
    try {
      index = std::stoi(std::string(p.substr(hash + 1)));
    } catch (...) {
      return FieldError{"", "a component index after '#'", "\"" + ref.path + "\""};
    }
    p = p.substr(0, hash);
  }
  SceneObject* target = ResolveObjectPath(scene, owner, p);
  if (!target) return FieldError{"", "the name or path of an existing object", "\"" + ref.path + "\" (no such object)"};
  // The index counts from zero, so "Door#2" needs at least three components. An empty countOfType
  // skips the test.
  if (countOfType && countOfType(*target) <= index)
    return FieldError{"", std::string("an object that carries ") + typeName,
                      "\"" + ref.path + "\" (the object has no such component)"};
  ref.Set(target);
  return std::nullopt;
}

void RemapRef(ObjectRef& ref, const std::unordered_map<ObjectHandle, SceneObject*>& map) {
  auto it = map.find(ref.Handle());
  // A handle absent from the map stays as it is.
  if (it != map.end()) ref.Set(it->second);
}

}  // namespace detail

void FieldTraits<EventList>::Read(const nlohmann::json& j, EventList& e) {
  if (!j.is_array()) throw FieldError{"", Expected()};
  // Filled aside and moved over at the end, so a throw leaves e unchanged.
  EventList out;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& b = j[i];
    std::string at = "/" + std::to_string(i);
    if (!b.is_object()) throw FieldError{at, "a binding {\"target\", \"call\", \"arg\"}"};
    EventBinding binding;
    for (auto& [k, v] : b.items()) {
      if (k == "target") {
        if (!v.is_string()) throw FieldError{at + "/target", "a string"};
        binding.target = v.get<std::string>();
      } else if (k == "call") {
        if (!v.is_string() || v.get<std::string>().find('.') == std::string::npos)
          throw FieldError{at + "/call", "\"Class.Operation\""};
        binding.call = v.get<std::string>();
      } else if (k == "arg") {
        // Integers are tested before numbers because is_number() is also true for them: 3 is
        // stored as int, 3.0 as float. EventList::Invoke widens int to float but not the reverse.
        if (v.is_boolean()) binding.arg = v.get<bool>();
        else if (v.is_number_integer()) {
          auto n = FitInt(v);
          if (!n) throw FieldError{at + "/arg", "an integer within int range"};
          binding.arg = *n;
        } else if (v.is_number()) {
          auto f = FiniteFloat(v);
          if (!f) throw FieldError{at + "/arg", "a finite number within float range"};
          binding.arg = *f;
        }
        else if (v.is_string()) binding.arg = v.get<std::string>();
        else throw FieldError{at + "/arg", "a bool, number or string"};
      } else {
        throw FieldError{at + "/" + k, "one of \"target\", \"call\", \"arg\"", "an unknown key"};
      }
    }
    // Catches a binding without a "call" key, which the loop above cannot notice.
    if (binding.call.empty()) throw FieldError{at + "/call", "\"Class.Operation\"", "nothing"};
    out.bindings.push_back(std::move(binding));
  }
  e = std::move(out);
}

nlohmann::json FieldTraits<EventList>::Write(const EventList& e) {
  nlohmann::json a = nlohmann::json::array();
  for (auto& b : e.bindings) {
    nlohmann::json o = {{"call", b.call}};
    if (!b.target.empty()) o["target"] = b.target;
    std::visit(
        [&](auto&& v) {
          using V = std::decay_t<decltype(v)>;
          // No argument means no "arg" key, which Read turns back into an empty Value.
          if constexpr (!std::is_same_v<V, std::monostate>) o["arg"] = v;
        },
        b.arg);
    a.push_back(o);
  }
  return a;
}

}  // namespace nl
