/*
 * Keeps a list of actions, each with its current controls and the defaults to return to, and
 * answers lookups both ways by linear search. Reservations come first, then definitions, then
 * changes through Bind or saved text. Those paths turn away reserved controls and controls another
 * action holds, so ActionOf can stop at its first match. FromText checks everything before it
 * writes, so a rejected text changes nothing.
 */
#include "engine/input/KeyBindings.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

namespace nl {

namespace {
bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}
}  // namespace

// Judged by the prefix alone, its trailing space included: "Pad Back" is Gamepad, while "Keypad
// Enter" is Keyboard.
ControlKind KeyBindings::KindOf(const std::string& control) {
  return control.rfind("Pad ", 0) == 0 ? ControlKind::Gamepad : ControlKind::Keyboard;
}

KeyBindings::Action* KeyBindings::FindMutable(const std::string& action) {
  for (Action& a : actions_)
    if (a.name == action) return &a;
  return nullptr;
}

const KeyBindings::Action* KeyBindings::Find(const std::string& action) const {
  for (const Action& a : actions_)
    if (a.name == action) return &a;
  return nullptr;
}

void KeyBindings::Define(const std::string& action, const std::vector<std::string>& defaults) {
  Action* a = FindMutable(action);
  if (!a) {
    actions_.push_back({action, {}, {}});
    a = &actions_.back();
  }
  // A repeated definition starts over: the earlier defaults and any rebinding are dropped.
  a->defaults.clear();
  a->controls.clear();
  for (const std::string& c : defaults) {
    if (c.empty() || IsReserved(c) || Contains(a->defaults, c)) continue;
    const auto holder = ActionOf(c);
    // The action that holds a contested control now keeps it; this one goes without.
    if (holder && *holder != action) continue;
    a->defaults.push_back(c);
  }
  a->controls = a->defaults;
}

// Leaves existing bindings alone, so reserve before defining; Input does it in its constructor.
void KeyBindings::Reserve(const std::string& control) {
  if (!IsReserved(control)) reserved_.push_back(control);
}

bool KeyBindings::IsReserved(const std::string& control) const { return Contains(reserved_, control); }

std::vector<std::string> KeyBindings::ControlsOf(const std::string& action, ControlKind kind) const {
  std::vector<std::string> out;
  if (const Action* a = Find(action))
    for (const std::string& c : a->controls)
      if (KindOf(c) == kind) out.push_back(c);
  return out;
}

std::optional<std::string> KeyBindings::ActionOf(const std::string& control) const {
  for (const Action& a : actions_)
    if (Contains(a.controls, control)) return a.name;
  return std::nullopt;
}

KeyBindings::BindResult KeyBindings::Bind(const std::string& action, const std::string& control) {
  BindResult r;
  Action* a = FindMutable(action);
  if (!a || control.empty()) return r;
  if (IsReserved(control)) {
    r.reserved = true;
    return r;
  }
  // Binding a control the action already holds is no conflict and goes on to the replacement
  // below.
  if (const auto holder = ActionOf(control); holder && *holder != action) {
    r.conflict = *holder;
    return r;
  }
  // The new control takes the place of the first of its kind, so the list keeps its order.
  const ControlKind kind = KindOf(control);
  // Other controls of the same kind are dropped: binding "E" over {"W", "Up", "Pad A"} gives {"E",
  // "Pad A"}.
  std::vector<std::string> kept;
  bool placed = false;
  for (const std::string& c : a->controls) {
    if (KindOf(c) != kind) {
      kept.push_back(c);
    } else if (!placed) {
      kept.push_back(control);
      placed = true;
    }
  }
  if (!placed) kept.push_back(control);
  a->controls = std::move(kept);
  r.ok = true;
  return r;
}

void KeyBindings::ResetToDefaults() {
  for (Action& a : actions_) a.controls = a.defaults;
}

bool KeyBindings::AllDefaults() const {
  for (const Action& a : actions_)
    if (a.controls != a.defaults) return false;
  return true;
}

std::string KeyBindings::ToText() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const Action& a : actions_) j[a.name] = a.controls;
  return j.dump();
}

bool KeyBindings::FromText(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // With exceptions turned off, malformed text comes back as a discarded value.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("the key bindings are not a JSON object");
  std::map<std::string, std::vector<std::string>> read;
  for (const auto& [name, controls] : j.items()) {
    // Names with no defined action are skipped, so actions must be defined before their saved
    // controls are loaded.
    if (!Find(name)) continue;
    if (!controls.is_array()) return fail("the controls of \"" + name + "\" are not a list");
    std::vector<std::string> list;
    for (const auto& c : controls) {
      if (!c.is_string() || c.get<std::string>().empty())
        return fail("a control of \"" + name + "\" is not a name");
      const std::string s = c.get<std::string>();
      if (IsReserved(s)) return fail("\"" + s + "\" cannot be bound (\"" + name + "\")");
      if (!Contains(list, s)) list.push_back(s);
    }
    // An empty list is kept and leaves the action with no controls; only a missing name means
    // defaults.
    read[name] = std::move(list);
  }
  // Every control once, counting the actions the text leaves at their defaults.
  std::map<std::string, std::string> owner;
  // If "jump" defaults to "Space" and the text gives "Space" to "fire" without naming "jump", the
  // load fails.
  for (const Action& a : actions_) {
    const auto it = read.find(a.name);
    for (const std::string& c : it != read.end() ? it->second : a.defaults) {
      const auto [at, fresh] = owner.emplace(c, a.name);
      if (!fresh) return fail("\"" + c + "\" is bound to both \"" + at->second + "\" and \"" + a.name + "\"");
    }
  }
  for (Action& a : actions_) {
    const auto it = read.find(a.name);
    a.controls = it != read.end() ? it->second : a.defaults;
  }
  return true;
}

}  // namespace nl
