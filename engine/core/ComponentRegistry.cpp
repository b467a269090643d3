#include "engine/core/ComponentRegistry.h"

#include <stdexcept>

namespace nl {

void ComponentRegistry::Add(ClassInfo info) {
  if (classes_.count(info.name)) throw std::logic_error("component class registered twice: " + info.name);
  byType_[info.type] = info.name;
  std::string name = info.name;
  classes_.emplace(std::move(name), std::move(info));
}

void ComponentRegistry::Inherit(const std::string& derived, const std::string& base) {
  auto d = classes_.find(derived);
  auto b = classes_.find(base);
  if (d == classes_.end() || b == classes_.end()) throw std::logic_error("Inherit: unknown class");
  for (auto& f : b->second.fields)
    if (!d->second.FindField(f.name)) d->second.fields.push_back(f);
  for (auto& [n, op] : b->second.operations) d->second.operations.emplace(n, op);
  if (!d->second.check) d->second.check = b->second.check;
}

const ClassInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

const ClassInfo* ComponentRegistry::FindFor(const Component& c) const {
  auto it = byType_.find(std::type_index(typeid(c)));
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : classes_) out.push_back(n);
  return out;
}

}  // namespace nl
