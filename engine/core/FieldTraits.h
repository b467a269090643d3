// How each kind of component field is read from JSON, written back, and how references inside it are
// resolved and remapped. Readers throw FieldError with the JSON sub-path (relative to the field) and a
// description of what was expected; the loader adds the file, the full path and what it got.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nl {

// Thrown by the readers and returned by Resolve. Each enclosing array puts its own index in front
// of subPath, so the path grows from the inside out.
struct FieldError {
  std::string subPath;   // "" or "/1" or "/0/target" ...
  std::string expected;  // "a bool", "an array of 3 numbers" ...
  std::string got;       // optional: a custom "got" text (defaults to the JSON value)
};

// Resolves "Name", "Root/Child", "./Child", "../Sibling" (relative to owner).
SceneObject* ResolveObjectPath(Scene& scene, SceneObject& owner, std::string_view path);

// Declared without a body, so using a field type that has no specialisation fails to compile.
template <class T, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  // Tells generic code whether this type offers Resolve and Remap; the vector traits test it
  // before calling either.
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "a bool"; }
  static void Read(const nlohmann::json& j, bool& v) {
    if (!j.is_boolean()) throw FieldError{"", Expected()};
    v = j.get<bool>();
  }
  static nlohmann::json Write(bool v) { return v; }
};

template <>
struct FieldTraits<int> {
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "an integer"; }
  static void Read(const nlohmann::json& j, int& v) {
    auto i = FitInt(j);  // a whole number that fits: 1e10 must not wrap
    // Any number that FitInt refuses, such as 2.5 or 1e10, gets the range message; other JSON
    // types get the plain one. 3.0 is accepted as 3.
    if (!i) throw FieldError{"", j.is_number() ? "an integer within int range" : Expected()};
    v = *i;
  }
  static nlohmann::json Write(int v) { return v; }
};

template <>
struct FieldTraits<unsigned> {  // bit sets such as collision flags
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "a non-negative integer"; }
  static void Read(const nlohmann::json& j, unsigned& v) {
    // The parser marks non-negative integers as unsigned, so -1 and 1.0 are both refused here,
    // although an int field takes them. The limit is tested on 64 bits because 4294967296 would
    // otherwise wrap to 0.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() <= 0xFFFFFFFFull) { v = j.get<unsigned>(); return; }
    throw FieldError{"", Expected()};
  }
  static nlohmann::json Write(unsigned v) { return v; }
};

template <>
struct FieldTraits<float> {
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "a number"; }
  static void Read(const nlohmann::json& j, float& v) {
    auto f = FiniteFloat(j);
    // 1e39 is a valid double but beyond float range, so it is refused instead of becoming
    // infinity.
    if (!f) throw FieldError{"", j.is_number() ? "a finite number within float range" : Expected()};
    v = *f;
  }
  static nlohmann::json Write(float v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "a string"; }
  static void Read(const nlohmann::json& j, std::string& v) {
    if (!j.is_string()) throw FieldError{"", Expected()};
    v = j.get<std::string>();
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

namespace detail {
// Needs exactly n elements. Elements are written to out as they pass, so a failure at "/1" leaves
// out[0] already changed; callers therefore read into a local array and assign their value only
// afterwards.
inline void ReadFloats(const nlohmann::json& j, float* out, size_t n, const char* expected) {
  if (!j.is_array() || j.size() != n) throw FieldError{"", expected};
  for (size_t i = 0; i < n; ++i) {
    auto f = FiniteFloat(j[i]);
    if (!f) throw FieldError{"/" + std::to_string(i), j[i].is_number() ? "a finite number within float range" : "a number"};
    out[i] = *f;
  }
}
}  // namespace detail

template <>
struct FieldTraits<Vec2> {
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "an array of 2 numbers"; }
  static void Read(const nlohmann::json& j, Vec2& v) {
    float f[2];
    detail::ReadFloats(j, f, 2, Expected());
    v = {f[0], f[1]};
  }
  static nlohmann::json Write(const Vec2& v) { return {v.x, v.y}; }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "an array of 3 numbers"; }
  static void Read(const nlohmann::json& j, Vec3& v) {
    float f[3];
    detail::ReadFloats(j, f, 3, Expected());
    v = {f[0], f[1], f[2]};
  }
  static nlohmann::json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldTraits<Quat> {  // written as Euler degrees
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "an array of 3 numbers (Euler degrees)"; }
  static void Read(const nlohmann::json& j, Quat& v) {
    float f[3];
    detail::ReadFloats(j, f, 3, Expected());
    v = Quat::FromEuler(f[0], f[1], f[2]);
  }
  // ToEuler brings every angle into 0..360, so a yaw given as -90 is written as 270: the same
  // rotation, but not the same text.
  static nlohmann::json Write(const Quat& q) {
    Vec3 e = q.ToEuler();
    return {e.x, e.y, e.z};
  }
};

template <>
struct FieldTraits<Color> {  // [r, g, b] or [r, g, b, a], 0..1
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "an array of 3 or 4 numbers (colour)"; }
  static void Read(const nlohmann::json& j, Color& c) {
    // The length is checked here because ReadFloats takes one exact count; it is then handed the
    // array's own size.
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError{"", Expected()};
    // The fourth 1 is the alpha of a colour given as three numbers: [0.5, 0, 0] becomes (0.5, 0,
    // 0, 1). Write puts out all four.
    float f[4] = {1, 1, 1, 1};
    detail::ReadFloats(j, f, j.size(), Expected());
    c = {f[0], f[1], f[2], f[3]};
  }
  static nlohmann::json Write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldTraits<Rect> {
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "an array of 4 numbers (x, y, width, height)"; }
  static void Read(const nlohmann::json& j, Rect& r) {
    float f[4];
    detail::ReadFloats(j, f, 4, Expected());
    r = {f[0], f[1], f[2], f[3]};
  }
  static nlohmann::json Write(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
};

namespace detail {
std::optional<FieldError> ResolveRef(ObjectRef& ref, Scene& scene, SceneObject& owner,
                                     const std::function<int(SceneObject&)>& countOfType, const char* typeName,
                                     int& index);
void RemapRef(ObjectRef& ref, const std::unordered_map<ObjectHandle, SceneObject*>& map);
void ReadRefPath(const nlohmann::json& j, ObjectRef& ref, const char* expected);
}  // namespace detail

template <>
struct FieldTraits<ObjectRef> {
  static constexpr bool kHasRefs = true;
  static const char* Expected() { return "an object name or path, or null"; }
  static void Read(const nlohmann::json& j, ObjectRef& r) { detail::ReadRefPath(j, r, Expected()); }
  static nlohmann::json Write(const ObjectRef& r) {
    // The path is asked of the object itself, not taken from the stored text; with no object the
    // field is written as null.
    SceneObject* o = r.Get();
    return o ? nlohmann::json(o->Path()) : nlohmann::json(nullptr);
  }
  static std::optional<FieldError> Resolve(ObjectRef& r, Scene& s, SceneObject& owner) {
    int index = 0;
    // The empty function turns off the component check, and the parsed index is dropped, since a
    // plain object reference has no use for it.
    return detail::ResolveRef(r, s, owner, {}, "", index);
  }
  static void Remap(ObjectRef& r, const std::unordered_map<ObjectHandle, SceneObject*>& m) { detail::RemapRef(r, m); }
};

template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr bool kHasRefs = true;
  static const char* Expected() { return "an object name or path (with the component), or null"; }
  static void Read(const nlohmann::json& j, Ref<T>& r) { detail::ReadRefPath(j, r, Expected()); }
  static nlohmann::json Write(const Ref<T>& r) {
    SceneObject* o = r.GetObject();
    if (!o) return nullptr;
    // Index 0 is left out because a path without '#' resolves to 0 again. The second matching
    // component is written as "Door#1".
    return r.index ? o->Path() + "#" + std::to_string(r.index) : o->Path();
  }
  static std::optional<FieldError> Resolve(Ref<T>& r, Scene& s, SceneObject& owner) {
    // Passing r.index lets ResolveRef store the parsed number straight into the reference. The
    // lambda counts the T components on the target, so "Door#1" is refused unless the object
    // carries at least two.
    return detail::ResolveRef(
        r, s, owner, [](SceneObject& o) { return static_cast<int>(o.GetComponents<T>().size()); },
        "the referenced component", r.index);
  }
  static void Remap(Ref<T>& r, const std::unordered_map<ObjectHandle, SceneObject*>& m) { detail::RemapRef(r, m); }
};

template <>
struct FieldTraits<EventList> {
  // False although bindings name objects: the targets stay text and are looked up at every Invoke,
  // so there is no handle to resolve or remap.
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "an array of {\"target\", \"call\", \"arg\"} bindings"; }
  static void Read(const nlohmann::json& j, EventList& e);
  static nlohmann::json Write(const EventList& e);
};

template <class T>
struct FieldTraits<std::vector<T>> {
  // Taken from the element type, so nested vectors pass the answer up from the innermost type.
  static constexpr bool kHasRefs = FieldTraits<T>::kHasRefs;
  static const char* Expected() {
    // Static because callers keep the bare pointer, in FieldError for instance; the text must
    // outlive this call. There is one string for each T.
    static const std::string s = std::string("an array of ") + FieldTraits<T>::Expected();
    return s.c_str();
  }
  static void Read(const nlohmann::json& j, std::vector<T>& v) {
    if (!j.is_array()) throw FieldError{"", Expected()};
    // Read into a separate vector, so v keeps its old contents if any element throws.
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<T>::Read(j[i], out[i]);
      } catch (FieldError& e) {
        // Caught by reference and rethrown with a bare throw, so the changed object travels on. In
        // [[0, 0], [1, "x"]] read as Vec2s, the inner "/1" becomes "/1/1".
        e.subPath = "/" + std::to_string(i) + e.subPath;
        throw;
      }
    }
    v = std::move(out);
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& x : v) a.push_back(FieldTraits<T>::Write(x));
    return a;
  }
  static std::optional<FieldError> Resolve(std::vector<T>& v, Scene& s, SceneObject& owner) {
    // Must be if constexpr: element types without references have no Resolve, and a plain if would
    // not compile for them.
    if constexpr (FieldTraits<T>::kHasRefs) {
      for (size_t i = 0; i < v.size(); ++i)
        if (auto e = FieldTraits<T>::Resolve(v[i], s, owner)) {
          e->subPath = "/" + std::to_string(i) + e->subPath;
          return e;
        }
    }
    return std::nullopt;
  }
  static void Remap(std::vector<T>& v, const std::unordered_map<ObjectHandle, SceneObject*>& m) {
    if constexpr (FieldTraits<T>::kHasRefs)
      for (auto& x : v) FieldTraits<T>::Remap(x, m);
  }
};

}  // namespace nl
