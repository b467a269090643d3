/*
 * Shows one message at a time and hides it by the scene clock: ShowText stamps the time and
 * enables the text, and Update disables it once the stamp is too old.
 */
#include "game/run/InfoTextManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/common/SceneAccess.h"

namespace nl::game {

void InfoTextManager::Start() { infoTextField = ComponentOn<Text>(GetScene().Find("TextInfo")); }

void InfoTextManager::Update() {
  // With the default of 2 seconds, a message shown at 10.0 goes in the first frame after 12.0.
  // Clearing isShowing makes this happen once per message.
  if (isShowing && GetScene().GetClock().Now() - timeCurrent > timeToShow) {
    isShowing = false;
    if (Text* text = infoTextField.Get()) text->SetEnabled(false);
  }
}

void InfoTextManager::ShowText(const std::string& textToShow) {
  timeCurrent = GetScene().GetClock().Now();
  isShowing = true;
  if (Text* text = infoTextField.Get()) {
    text->SetText(textToShow);
    text->SetEnabled(true);
  }
}

void InfoTextManager::Describe(ClassBuilder<InfoTextManager>& b) {
  b.Field("infoTextField", &InfoTextManager::infoTextField)
      .Field("isShowing", &InfoTextManager::isShowing)
      .Field("timeCurrent", &InfoTextManager::timeCurrent)
      .Field("timeToShow", &InfoTextManager::timeToShow);
  b.Operation("ShowText", &InfoTextManager::ShowText);
}

}  // namespace nl::game
