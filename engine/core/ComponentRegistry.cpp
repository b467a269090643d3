/*
 * Keeps the table of component classes, by name and by C++ type. Begin creates an entry that the
 * caller then fills with fields and operations, Inherit copies a base's entries into a derived
 * class, and the Find methods look entries up. Typed operations are wrapped into one common call
 * signature, so an event needs only a name and a Value.
 */
#include "engine/core/ComponentRegistry.h"

#include <stdexcept>

namespace nl {

namespace registry_detail {

void AddField(ClassInfo& info, FieldInfo&& field) { info.fields.push_back(std::move(field)); }

void AddOperation(ClassInfo& info, std::string name, ValueKind kind, std::function<void(Component&, const Value&)>&& call) {
  // The name is copied here because the next line moves it into the key. Adding a name again
  // replaces the earlier operation.
  OperationInfo op{name, kind, std::move(call)};
  info.operations[std::move(name)] = std::move(op);
}

void AddOperation(ClassInfo& info, std::string_view name, void (Component::*op)()) {
  AddOperation(info, std::string(name), ValueKind::None, [op](Component& c, const Value&) { (c.*op)(); });
}
void AddOperation(ClassInfo& info, std::string_view name, void (Component::*op)(bool)) {
  // std::get throws if the value holds another type, so the argument must match the recorded kind.
  AddOperation(info, std::string(name), ValueKind::Bool, [op](Component& c, const Value& v) { (c.*op)(std::get<bool>(v)); });
}
void AddOperation(ClassInfo& info, std::string_view name, void (Component::*op)(int)) {
  AddOperation(info, std::string(name), ValueKind::Int, [op](Component& c, const Value& v) { (c.*op)(std::get<int>(v)); });
}
void AddOperation(ClassInfo& info, std::string_view name, void (Component::*op)(float)) {
  AddOperation(info, std::string(name), ValueKind::Float,
               [op](Component& c, const Value& v) { (c.*op)(std::get<float>(v)); });
}
void AddOperation(ClassInfo& info, std::string_view name, void (Component::*op)(const std::string&)) {
  AddOperation(info, std::string(name), ValueKind::String,
               [op](Component& c, const Value& v) { (c.*op)(std::get<std::string>(v)); });
}

}  // namespace registry_detail

ClassInfo& ComponentRegistry::Begin(const std::string& name, std::type_index type, std::unique_ptr<Component> (*create)(),
                                    Component* (*findOn)(SceneObject&), bool (*isInstance)(const Component&)) {
  // Thrown before either map changes, so a duplicate leaves the first registration intact.
  if (classes_.count(name)) throw std::logic_error("component class registered twice: " + name);
  byType_.insert_or_assign(type, name);
  // References into a std::map survive later insertions, so the builder can hold this one.
  ClassInfo& info = classes_[name];
  info.name = name;
  info.type = type;
  info.create = create;
  info.findOn = findOn;
  info.isInstance = isInstance;
  return info;
}

// Copies what the base has at this moment, so call it after the base is fully described.
void ComponentRegistry::Inherit(const std::string& derived, const std::string& base) {
  auto d = classes_.find(derived);
  auto b = classes_.find(base);
  if (d == classes_.end() || b == classes_.end()) throw std::logic_error("Inherit: unknown class");
  for (auto& f : b->second.fields)
    if (!d->second.FindField(f.name)) d->second.fields.push_back(f);
  // emplace keeps an operation the derived class already has, as the field loop above does.
  for (auto& [n, op] : b->second.operations) d->second.operations.emplace(n, op);
  if (!d->second.check) d->second.check = b->second.check;
}

const ClassInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

const ClassInfo* ComponentRegistry::FindFor(const Component& c) const {
  // Matches the exact dynamic type: an unregistered subclass yields null, not its base's entry.
  auto it = byType_.find(std::type_index(typeid(c)));
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : classes_) out.push_back(n);
  return out;
}

}  // namespace nl
