// The registry of component classes the level may name: how to create each, its settable fields (read
// from and written to JSON, with references resolved after every object exists) and its operations that
// events may bind by name. Each library registers its own classes explicitly (RegisterXComponents).
//
//   reg.Register<Door>("Door", [](ClassBuilder<Door>& b) {
//     b.Field("closed", &Door::closed);
//     b.Operation("PauseDoorAnimation", &Door::PauseDoorAnimation);
//   });
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Value.h"

namespace nl {

using Json = nlohmann::json;

struct FieldInfo {
  std::string name;
  std::string typeName;  // "a bool", "a number", ... for messages
  std::function<void(Component&, const Json&)> read;  // throws FieldError
  std::function<Json(const Component&)> write;
  // Resolves the references the field holds; returns an error for the first one that fails.
  std::function<std::optional<FieldError>(Component&, Scene&, SceneObject& owner)> resolve;
  // Points references at copies (Instantiate): old handle -> new handle.
  std::function<void(Component&, const std::unordered_map<ObjectHandle, SceneObject*>&)> remap;
};

struct OperationInfo {
  std::string name;
  ValueKind argument = ValueKind::None;
  std::function<void(Component&, const Value&)> call;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<Component*(SceneObject&)> findOn;  // first component of this class on an object
  std::function<bool(const Component&)> isInstance;
  std::vector<FieldInfo> fields;
  std::map<std::string, OperationInfo> operations;
  // Checks a loaded component as a whole once its level is complete (sizes against the level's
  // bounds, ...); the error's sub-path is relative to the component.
  std::function<std::optional<FieldError>(const Component&)> check;
  const FieldInfo* FindField(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OperationInfo* FindOperation(const std::string& n) const {
    auto it = operations.find(n);
    return it == operations.end() ? nullptr : &it->second;
  }
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class M>
  ClassBuilder& Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTraits<M>::Expected();
    f.read = [member](Component& c, const Json& j) { FieldTraits<M>::Read(j, static_cast<T&>(c).*member); };
    f.write = [member](const Component& c) { return FieldTraits<M>::Write(static_cast<const T&>(c).*member); };
    if constexpr (FieldTraits<M>::kHasRefs) {
      f.resolve = [member](Component& c, Scene& s, SceneObject& owner) {
        return FieldTraits<M>::Resolve(static_cast<T&>(c).*member, s, owner);
      };
      f.remap = [member](Component& c, const std::unordered_map<ObjectHandle, SceneObject*>& m) {
        FieldTraits<M>::Remap(static_cast<T&>(c).*member, m);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class E>
  ClassBuilder& EnumField(std::string name, E T::*member, std::vector<std::pair<std::string, E>> values) {
    FieldInfo f;
    f.name = std::move(name);
    std::string expected = "one of";
    for (size_t i = 0; i < values.size(); ++i) expected += (i ? ", \"" : " \"") + values[i].first + "\"";
    f.typeName = expected;
    f.read = [member, values, expected](Component& c, const Json& j) {
      if (j.is_string())
        for (auto& [n, v] : values)
          if (n == j.get<std::string>()) { static_cast<T&>(c).*member = v; return; }
      throw FieldError{"", expected};
    };
    f.write = [member, values](const Component& c) -> Json {
      for (auto& [n, v] : values)
        if (v == static_cast<const T&>(c).*member) return n;
      return nullptr;
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  ClassBuilder& Check(std::function<std::optional<FieldError>(const T&)> check) {
    info_.check = [check = std::move(check)](const Component& c) { return check(static_cast<const T&>(c)); };
    return *this;
  }

  ClassBuilder& Operation(std::string name, void (T::*op)()) {
    return Add(std::move(name), ValueKind::None, [op](Component& c, const Value&) { (static_cast<T&>(c).*op)(); });
  }
  ClassBuilder& Operation(std::string name, void (T::*op)(bool)) {
    return Add(std::move(name), ValueKind::Bool,
               [op](Component& c, const Value& v) { (static_cast<T&>(c).*op)(std::get<bool>(v)); });
  }
  ClassBuilder& Operation(std::string name, void (T::*op)(int)) {
    return Add(std::move(name), ValueKind::Int,
               [op](Component& c, const Value& v) { (static_cast<T&>(c).*op)(std::get<int>(v)); });
  }
  ClassBuilder& Operation(std::string name, void (T::*op)(float)) {
    return Add(std::move(name), ValueKind::Float,
               [op](Component& c, const Value& v) { (static_cast<T&>(c).*op)(std::get<float>(v)); });
  }
  ClassBuilder& Operation(std::string name, void (T::*op)(const std::string&)) {
    return Add(std::move(name), ValueKind::String,
               [op](Component& c, const Value& v) { (static_cast<T&>(c).*op)(std::get<std::string>(v)); });
  }
  // Operations are also bound to the classes the level names by a base class (e.g. Collider.enabled).
  ClassBuilder& Add(std::string name, ValueKind kind, std::function<void(Component&, const Value&)> call) {
    info_.operations[name] = OperationInfo{name, kind, std::move(call)};
    return *this;
  }

 private:
  ClassInfo& info_;
};

class ComponentRegistry {
 public:
  template <class T>
  void Register(const std::string& name, const std::function<void(ClassBuilder<T>&)>& describe = {}) {
    ClassInfo info;
    info.name = name;
    info.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info.create = [] { return std::make_unique<T>(); };
    info.findOn = [](SceneObject& o) -> Component* { return FindFirst<T>(o); };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    ClassBuilder<T> builder(info);
    if (describe) describe(builder);
    Add(std::move(info));
  }
  // Lets a derived class inherit the fields and operations already registered for its base.
  void Inherit(const std::string& derived, const std::string& base);

  const ClassInfo* Find(std::string_view name) const;
  const ClassInfo* FindFor(const Component& c) const;  // the most derived registered class
  std::vector<std::string> Names() const;

 private:
  template <class T>
  static Component* FindFirst(SceneObject& o);
  void Add(ClassInfo info);
  std::map<std::string, ClassInfo, std::less<>> classes_;
  std::unordered_map<std::type_index, std::string> byType_;
};

}  // namespace nl

#include "engine/core/SceneObject.h"

template <class T>
nl::Component* nl::ComponentRegistry::FindFirst(SceneObject& o) {
  return o.GetComponent<T>();
}
