// Desktop and gamepad keys for walking, looking and the gameplay buttons, on the controller object
// "Internal". At start it defines the game's actions in the input layer's bindings, with their default
// keys and pad buttons, and reads the player's own from the preferences ("orvik_keyBindings"; a stored
// text that cannot be read leaves the defaults and says so on stderr). The open key presses
// "ButtonOpen", or "ButtonHide" when only Hide can be pressed; the hide, crouch, trap and pause keys
// press "ButtonHide", "ButtonCrouch", "ButtonTrap" and "ButtonQuitToMenu". A key presses a button only
// when a tap at the button's centre would reach it (shown, on a layer taking touches, not covered by a
// dialog), and runs the button's own click handlers, so a key does exactly what the on-screen button
// does. Main thread only.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Component.h"

namespace nl {
class Input;
class Prefs;
}  // namespace nl

namespace nl::game {

// One action the player can give keys: its name in the bindings, the catalogue key of its label in the
// settings, its default keyboard keys and pad buttons.
struct BindableAction {
  std::string_view name;
  std::string_view label;
  std::array<std::string_view, 3> defaults;
};

inline constexpr std::array<BindableAction, 13> kBindableActions = {{
    {"walkForward", "keyWalkForwardText", {"W", "Up", "Pad Up"}},
    {"walkBack", "keyWalkBackText", {"S", "Down", "Pad Down"}},
    {"walkLeft", "keyWalkLeftText", {"A", "Left", "Pad Left"}},
    {"walkRight", "keyWalkRightText", {"D", "Right", "Pad Right"}},
    {"lookUp", "keyLookUpText", {"I"}},
    {"lookDown", "keyLookDownText", {"K"}},
    {"lookLeft", "keyLookLeftText", {"J"}},
    {"lookRight", "keyLookRightText", {"L"}},
    {"open", "keyOpenText", {"E", "Pad A"}},
    {"hide", "keyHideText", {"Q", "Pad Y"}},
    {"crouch", "keyCrouchText", {"C", "Left Ctrl", "Pad B"}},
    {"trap", "keyTrapText", {"T", "Pad X"}},
    {"pause", "keyPauseText", {"P", "Pad Start"}},
}};

class ActionKeys : public ComponentOf<ActionKeys> {
 public:
  void Start() override;
  void Update() override;

  // Presses the named button as a tap at its centre would; false when a tap would not reach it.
  bool Press(std::string_view button);

  // Defines every bindable action with its defaults in `input`, then applies the stored bindings.
  static void Configure(Input& input, const Prefs& prefs);
  // Writes the bindings in effect to the preferences.
  static void Store(const Input& input, Prefs& prefs);
};

}  // namespace nl::game
