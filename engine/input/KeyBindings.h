// Which physical controls press which of the game's actions. A control is a keyboard key by the name
// SDL gives its scancode ("W", "Left Ctrl", "Up") or a gamepad button ("Pad A", "Pad Start"; every
// gamepad name starts with "Pad "). The game defines its actions with their default controls; the
// player binds another key or button to an action, which then replaces that action's controls of the
// same kind. A control belongs to one action at most: binding one that another action holds is refused
// and names that action, and reserved controls (the back key, Enter...) are never bound. The bindings
// are written to and read from a short JSON text for the preferences store. Plain data, main thread.
//
//   KeyBindings& kb = input->Bindings();
//   kb.Define("open", {"E", "Pad A"});
//   auto r = kb.Bind("open", "F");     // r.ok, or r.conflict == "hide"
//   prefs.SetString("keys", kb.ToText());
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nl {

enum class ControlKind { Keyboard, Gamepad };

class KeyBindings {
 public:
  struct Action {
    std::string name;
    std::vector<std::string> defaults;
    std::vector<std::string> controls;  // bound now, in order
  };
  struct BindResult {
    bool ok = false;
    std::string conflict;  // the action that holds the control already
    bool reserved = false;
  };

  static ControlKind KindOf(const std::string& control);

  // Adds an action (or replaces the defaults of one already defined), bound to its defaults. Defaults
  // that are reserved or already held by an earlier action are dropped.
  void Define(const std::string& action, const std::vector<std::string>& defaults);
  void Reserve(const std::string& control);
  bool IsReserved(const std::string& control) const;

  const std::vector<Action>& Actions() const { return actions_; }
  const Action* Find(const std::string& action) const;
  // The controls of one kind bound to an action, in order (empty for an unknown action).
  std::vector<std::string> ControlsOf(const std::string& action, ControlKind kind) const;
  // The action a control presses, or none.
  std::optional<std::string> ActionOf(const std::string& control) const;

  // Makes `control` the one control of its kind for `action`. Refused for an unknown action, an empty
  // or reserved control and a control bound to another action; nothing changes then.
  BindResult Bind(const std::string& action, const std::string& control);
  void ResetToDefaults();
  bool AllDefaults() const;

  // {"open": ["E", "Pad A"], ...}: every action with its controls.
  std::string ToText() const;
  // Reads what ToText wrote. Actions the game no longer defines are skipped; actions the text does not
  // name keep their defaults. Text that is not such an object, or that binds a reserved control or one
  // control to two actions, changes nothing and returns false with the reason in `error`.
  bool FromText(const std::string& text, std::string* error = nullptr);

 private:
  Action* FindMutable(const std::string& action);
  std::vector<Action> actions_;
  std::vector<std::string> reserved_;
};

}  // namespace nl
