#include "game/ui/ActionKeys.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/common/SceneAccess.h"

namespace nl::game {

void ActionKeys::Update() {
  Input* input = GetScene().Get<Input>();
  if (!input) return;
  if (input->GetKeyDown(Key::Action) && !Press("ButtonOpen")) Press("ButtonHide");
  if (input->GetKeyDown(Key::Crouch)) Press("ButtonCrouch");
}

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
