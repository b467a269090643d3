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
#include <string_view>
#include <type_traits>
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
  std::unique_ptr<Component> (*create)() = nullptr;   // none for abstract classes
  Component* (*findOn)(SceneObject&) = nullptr;        // first component of this class on an object
  bool (*isInstance)(const Component&) = nullptr;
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

// The accessors of a field or an operation are made once per field type or argument kind, not once per
// class and type: the registry holds about a thousand fields, and every distinct accessor is code to load
// (in the browser, a function to compile at its first call, on the page's main thread). A member of a
// component class is reached through its Component base, which every registered class has.
namespace registry_detail {

void AddField(ClassInfo& info, FieldInfo&& field);
void AddOperation(ClassInfo& info, std::string name, ValueKind kind, std::function<void(Component&, const Value&)>&& call);

// Not inlined, and adding the field themselves: each class's Describe then holds one call a field
// (to one shared maker per type), not a copy of the maker and of the field's destruction.
template <class M>
[[gnu::noinline]] void AddMemberField(ClassInfo& info, std::string_view name, M Component::*member) {
  FieldInfo f;
  f.name = std::string(name);
  f.typeName = FieldTraits<M>::Expected();
  f.read = [member](Component& c, const Json& j) { FieldTraits<M>::Read(j, c.*member); };
  f.write = [member](const Component& c) { return FieldTraits<M>::Write(c.*member); };
  if constexpr (FieldTraits<M>::kHasRefs) {
    f.resolve = [member](Component& c, Scene& s, SceneObject& owner) { return FieldTraits<M>::Resolve(c.*member, s, owner); };
    f.remap = [member](Component& c, const std::unordered_map<ObjectHandle, SceneObject*>& m) {
      FieldTraits<M>::Remap(c.*member, m);
    };
  }
  AddField(info, std::move(f));
}

template <class E>
[[gnu::noinline]] void AddEnumMemberField(ClassInfo& info, std::string_view name, E Component::*member,
                                          std::vector<std::pair<std::string, E>> values) {
  FieldInfo f;
  f.name = std::string(name);
  std::string expected = "one of";
  for (size_t i = 0; i < values.size(); ++i) expected += (i ? ", \"" : " \"") + values[i].first + "\"";
  f.typeName = expected;
  f.read = [member, values, expected](Component& c, const Json& j) {
    if (j.is_string())
      for (auto& [n, v] : values)
        if (n == j.get<std::string>()) { c.*member = v; return; }
    throw FieldError{"", expected};
  };
  f.write = [member, values](const Component& c) -> Json {
    for (auto& [n, v] : values)
      if (v == c.*member) return n;
    return nullptr;
  };
  AddField(info, std::move(f));
}

// One of each kind of operation, bound through the Component base (defined out of line, as above).
void AddOperation(ClassInfo& info, std::string_view name, void (Component::*op)());
void AddOperation(ClassInfo& info, std::string_view name, void (Component::*op)(bool));
void AddOperation(ClassInfo& info, std::string_view name, void (Component::*op)(int));
void AddOperation(ClassInfo& info, std::string_view name, void (Component::*op)(float));
void AddOperation(ClassInfo& info, std::string_view name, void (Component::*op)(const std::string&));

}  // namespace registry_detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class M>
  ClassBuilder& Field(std::string_view name, M T::*member) {
    registry_detail::AddMemberField<M>(info_, name, static_cast<M Component::*>(member));
    return *this;
  }

  template <class E>
  ClassBuilder& EnumField(std::string_view name, E T::*member, std::vector<std::pair<std::string, E>> values) {
    registry_detail::AddEnumMemberField<E>(info_, name, static_cast<E Component::*>(member), std::move(values));
    return *this;
  }

  ClassBuilder& Check(std::function<std::optional<FieldError>(const T&)> check) {
    info_.check = [check = std::move(check)](const Component& c) { return check(static_cast<const T&>(c)); };
    return *this;
  }

  ClassBuilder& Operation(std::string_view name, void (T::*op)()) {
    registry_detail::AddOperation(info_, name, static_cast<void (Component::*)()>(op));
    return *this;
  }
  ClassBuilder& Operation(std::string_view name, void (T::*op)(bool)) {
    registry_detail::AddOperation(info_, name, static_cast<void (Component::*)(bool)>(op));
    return *this;
  }
  ClassBuilder& Operation(std::string_view name, void (T::*op)(int)) {
    registry_detail::AddOperation(info_, name, static_cast<void (Component::*)(int)>(op));
    return *this;
  }
  ClassBuilder& Operation(std::string_view name, void (T::*op)(float)) {
    registry_detail::AddOperation(info_, name, static_cast<void (Component::*)(float)>(op));
    return *this;
  }
  ClassBuilder& Operation(std::string_view name, void (T::*op)(const std::string&)) {
    registry_detail::AddOperation(info_, name, static_cast<void (Component::*)(const std::string&)>(op));
    return *this;
  }
  // Operations are also bound to the classes the level names by a base class (e.g. Collider.enabled).
  ClassBuilder& Add(std::string name, ValueKind kind, std::function<void(Component&, const Value&)> call) {
    registry_detail::AddOperation(info_, std::move(name), kind, std::move(call));
    return *this;
  }

 private:
  ClassInfo& info_;
};

class ComponentRegistry {
 public:
  // `describe` (a lambda or a function taking the ClassBuilder) adds the fields and operations.
  template <class T, class Describe = std::nullptr_t>
  void Register(const std::string& name, Describe&& describe = nullptr) {
    std::unique_ptr<Component> (*create)() = nullptr;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    ClassInfo& info = Begin(name, typeid(T), create, [](SceneObject& o) -> Component* { return FindFirst<T>(o); },
                            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    if constexpr (!std::is_same_v<std::decay_t<Describe>, std::nullptr_t>) {
      ClassBuilder<T> builder(info);
      describe(builder);
    }
  }
  // Lets a derived class inherit the fields and operations already registered for its base.
  void Inherit(const std::string& derived, const std::string& base);

  const ClassInfo* Find(std::string_view name) const;
  const ClassInfo* FindFor(const Component& c) const;  // the most derived registered class
  std::vector<std::string> Names() const;

 private:
  template <class T>
  static Component* FindFirst(SceneObject& o);
  // The new class's entry, for its fields and operations (out of line: one copy for every class).
  ClassInfo& Begin(const std::string& name, std::type_index type, std::unique_ptr<Component> (*create)(),
                   Component* (*findOn)(SceneObject&), bool (*isInstance)(const Component&));
  std::map<std::string, ClassInfo, std::less<>> classes_;
  std::unordered_map<std::type_index, std::string> byType_;
};

}  // namespace nl

#include "engine/core/SceneObject.h"

template <class T>
nl::Component* nl::ComponentRegistry::FindFirst(SceneObject& o) {
  return o.GetComponent<T>();
}
