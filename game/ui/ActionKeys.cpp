/*
 * Turns key and pad presses into clicks on the on-screen gameplay buttons. Start loads the
 * bindings through Configure; Update then asks the input layer each frame which actions went down
 * and passes button names to Press, which decides whether the click may happen. A control captured
 * for the keys page goes to GameplayControls first.
 */
#include "game/ui/ActionKeys.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/common/SceneAccess.h"
#include "game/common/LevelNames.h"
#include "game/common/StoredKeys.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

// Defaults are defined before the stored text is read, so stored bindings are applied to actions
// that already exist.
void ActionKeys::Configure(Input& input, const Prefs& prefs) {
  KeyBindings& kb = input.Bindings();
  for (const BindableAction& a : kBindableActions) {
    std::vector<std::string> defaults;
    // Each action has three slots and unused ones are empty: lookUp fills only "I", so it gets one
    // default.
    for (std::string_view c : a.defaults)
      if (!c.empty()) defaults.emplace_back(c);
    kb.Define(std::string(a.name), defaults);
  }
  const std::string stored = prefs.GetString(std::string(keys::kKeyBindings));
  std::string error;
  if (!stored.empty() && !kb.FromText(stored, &error))
    std::fprintf(stderr, "nightlatch: the stored keys are not used (%s); the default keys apply\n", error.c_str());
}

void ActionKeys::Store(const Input& input, Prefs& prefs) {
  prefs.SetString(std::string(keys::kKeyBindings), input.Bindings().ToText());
}

void ActionKeys::Start() {
  if (Input* input = GetScene().Get<Input>()) Configure(*input, GetScene().GetPrefs());
}

void ActionKeys::Update() {
  Input* input = GetScene().Get<Input>();
  if (!input) return;
  if (const auto& captured = input->CapturedControl())
    if (auto* controls = ComponentOn<GameplayControls>(GetScene().FindWithTag(names::kInternal)))
      controls->TakeCapturedControl(*captured);
  if ((input->GetKeyDown(Key::Action) || input->GetActionDown("open")) && !Press("ButtonOpen")) Press("ButtonHide");
  if (input->GetActionDown("hide")) Press("ButtonHide");
  if (input->GetKeyDown(Key::Crouch) || input->GetActionDown("crouch")) Press("ButtonCrouch");
  if (input->GetActionDown("trap")) Press("ButtonTrap");
  if (input->GetActionDown("pause")) Press("ButtonQuitToMenu");
}

// Returns true once Click has been called, whatever the handlers then did. Update relies on the
// false result to fall through from Open to Hide.
bool ActionKeys::Press(std::string_view button) {
  Scene& scene = GetScene();
  UiSystem* ui = scene.Get<UiSystem>();
  Button* b = ComponentOn<Button>(scene.Find(button));
  if (!ui || !b) return false;
  const WidgetLocation at = ui->Locate(std::string(button));
  if (!at.position || !at.error.empty()) return false;
  b->Click();
  return true;
}

}  // namespace nl::game
