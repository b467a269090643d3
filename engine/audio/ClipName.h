// The name of an audio clip as a component field. It reads like a string in the level and in code;
// at load its name is checked against the AudioSystem's clip library, so a misspelt clip stops the
// load with the file and the field instead of playing silence.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/FieldTraits.h"

namespace nl {

struct ClipName {
  std::string name;

  ClipName() = default;
  ClipName(std::string n) : name(std::move(n)) {}  // NOLINT: written like a string on purpose
  ClipName(const char* n) : name(n) {}             // NOLINT
  operator const std::string&() const { return name; }  // NOLINT
  bool empty() const { return name.empty(); }
  bool operator==(const ClipName&) const = default;
};

// Checks a clip name against the scene's AudioSystem (no AudioSystem: nothing to check against).
std::optional<FieldError> CheckClipName(const std::string& name, Scene& scene);

template <>
struct FieldTraits<ClipName> {
  static constexpr bool kHasRefs = true;  // checked once every object exists, like a reference
  static const char* Expected() { return "the name of an audio clip, or \"\""; }
  static void Read(const nlohmann::json& j, ClipName& c) {
    if (j.is_null()) { c.name.clear(); return; }
    if (!j.is_string()) throw FieldError{"", Expected()};
    c.name = j.get<std::string>();
  }
  static nlohmann::json Write(const ClipName& c) { return c.name; }
  static std::optional<FieldError> Resolve(ClipName& c, Scene& s, SceneObject&) { return CheckClipName(c.name, s); }
  static void Remap(ClipName&, const std::unordered_map<ObjectHandle, SceneObject*>&) {}
};

}  // namespace nl
