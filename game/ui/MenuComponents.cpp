/*
 * Publishes menu code under string names, so that levels and name-based lookups can reach it. One
 * function adds the quality dialog's handlers to a GameplayControls builder it is given; the other
 * registers MenuManager with its fields and operations. The strings are the contract: renaming a
 * C++ member is harmless while its string stays the same, but changing a string breaks whatever
 * refers to it.
 */
#include "game/ui/MenuComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/run/GameplayControls.h"
#include "game/run/RunComponents.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

// Adds to the caller's builder and registers no class itself. "HideQuality" is also one of the
// names MenuManager returns for the back and Home keys; under another name, CallDialogHandlers
// would skip it without a message and the keys would no longer close that dialog.
void DescribeQualityHandlers(ClassBuilder<GameplayControls>& b) {
  b.Operation("ShowQuality", &GameplayControls::ShowQuality)
      .Operation("HideQuality", &GameplayControls::HideQuality)
      .Operation("CheckQualityButtons", &GameplayControls::CheckQualityButtons)
      .Operation("HighLightQualityButton", &GameplayControls::HighLightQualityButton)
      .Operation("SetQualityFastest", &GameplayControls::SetQualityFastest)
      .Operation("SetQualityFast", &GameplayControls::SetQualityFast)
      .Operation("SetQualitySimple", &GameplayControls::SetQualitySimple)
      .Operation("SetQualityGood", &GameplayControls::SetQualityGood)
      .Operation("SetQualityBeautiful", &GameplayControls::SetQualityBeautiful)
      .Operation("SetQualityFantastic", &GameplayControls::SetQualityFantastic);
}

void RegisterMenuComponents(ComponentRegistry& registry) {
  // The spellings "canvasSucess" and "canvasSeifas" are part of the names levels use, so they must
  // stay as they are. The list matches MenuManager::Describe except for the three run-time fields
  // added at the end there; keep the two in step.
  registry.Register<MenuManager>("MenuManager", [](ClassBuilder<MenuManager>& b) {
    b.Field("canvasGameplay", &MenuManager::canvasGameplay)
        .Field("canvasMenu", &MenuManager::canvasMenu)
        .Field("canvasSucess", &MenuManager::canvasSucess)
        .Field("canvasFail", &MenuManager::canvasFail)
        .Field("canvasTask", &MenuManager::canvasTask)
        .Field("canvasSeifas", &MenuManager::canvasSeifas)
        .Field("soundOn", &MenuManager::soundOn)
        .Field("soundOff", &MenuManager::soundOff)
        .Field("hideButton", &MenuManager::hideButton)
        .Field("openButton", &MenuManager::openButton)
        .Field("languageDialogActive", &MenuManager::languageDialogActive)
        .Field("settingsDialogActive", &MenuManager::settingsDialogActive)
        .Field("rateDialogActive", &MenuManager::rateDialogActive)
        .Field("quitDialogActive", &MenuManager::quitDialogActive)
        .Field("qualityDialogActive", &MenuManager::qualityDialogActive)
        .Field("prizeDialogActive", &MenuManager::prizeDialogActive);
    // All of these take no argument.
    b.Operation("ActivateCanvasMenu", &MenuManager::ActivateCanvasMenu)
        .Operation("ActivateCanvasGameplay", &MenuManager::ActivateCanvasGameplay)
        .Operation("ShowOpen", &MenuManager::ShowOpen)
        .Operation("HideOpen", &MenuManager::HideOpen)
        .Operation("ShowHide", &MenuManager::ShowHide)
        .Operation("HideHide", &MenuManager::HideHide)
        .Operation("ActivateSoundOnSprite", &MenuManager::ActivateSoundOnSprite)
        .Operation("ActivateSoundOffSprite", &MenuManager::ActivateSoundOffSprite)
        .Operation("SetQuality", &MenuManager::SetQuality)
        .Operation("SetQsFastest", &MenuManager::SetQsFastest)
        .Operation("SetQsFast", &MenuManager::SetQsFast)
        .Operation("SetQsSimple", &MenuManager::SetQsSimple)
        .Operation("SetQsGood", &MenuManager::SetQsGood)
        .Operation("SetQsBeautiful", &MenuManager::SetQsBeautiful)
        .Operation("SetQsFantastic", &MenuManager::SetQsFantastic);
  });
}

}  // namespace nl::game
