#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/run/InfoTextManager.h"
#include "game/text/GameplayTranslate.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

// The information line shows the active text of `key`, read now so the current language is used.
void ShowMessage(Scene& scene, std::string_view key) {
  SceneObject* internal = scene.FindWithTag(names::kInternal);
  InfoTextManager* info = ComponentOn<InfoTextManager>(internal);
  GameplayTranslate* texts = ComponentOn<GameplayTranslate>(internal);
  if (info && texts) info->ShowText(texts->Text(key));
}

}  // namespace

void GameplayControls::ShowFindSafeCodeMessage() { ShowMessage(GetScene(), "findSeifasKodText"); }
void GameplayControls::ShowFindSafeAndTakeKeyMessage() { ShowMessage(GetScene(), "task2Text"); }
void GameplayControls::ShowOpenSafeMessage() { ShowMessage(GetScene(), "openSafeText"); }
void GameplayControls::ShowSeifOpenedMessage() { ShowMessage(GetScene(), "safeOpenedText"); }
void GameplayControls::ShowCrouch() {}

void GameplayControls::DescribePrompts(ClassBuilder<GameplayControls>& b) {
  b.Operation("ShowFindSafeCodeMessage", &GameplayControls::ShowFindSafeCodeMessage)
      .Operation("ShowFindSafeAndTakeKeyMessage", &GameplayControls::ShowFindSafeAndTakeKeyMessage)
      .Operation("ShowOpenSafeMessage", &GameplayControls::ShowOpenSafeMessage)
      .Operation("ShowSeifOpenedMessage", &GameplayControls::ShowSeifOpenedMessage);
}

}  // namespace nl::game
