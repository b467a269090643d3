/*
 * Tells the component registry which fields and operations of PlayerManager and GameplayControls
 * can be reached by name. RegisterRunComponents is the way in: for each class it passes a function
 * that fills a builder. The run's own entries are listed here, while those of the quality, end and
 * language screens are added to the same builder by their own Describe functions.
 */
#include "game/run/RunComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/run/GameplayControls.h"
#include "game/run/PlayerManager.h"
#include "game/text/LanguageDialog.h"

namespace nl::game {

// Covers starting, pausing and quitting only. A handler for another screen belongs in that
// screen's Describe function, which receives the same builder.
void DescribeRunHandlers(ClassBuilder<GameplayControls>& b) {
  b.Field("buttonColorHighlighted", &GameplayControls::buttonColorHighlighted);
  b.Operation("OnPlayClick", &GameplayControls::OnPlayClick)
      .Operation("PauseGame", &GameplayControls::PauseGame)
      .Operation("ResumeGame", &GameplayControls::ResumeGame)
      .Operation("ShowQuitDialogMenu", &GameplayControls::ShowQuitDialogMenu)
      .Operation("HideQuitDialogMenu", &GameplayControls::HideQuitDialogMenu)
      .Operation("OnClickQuitYesToMenu", &GameplayControls::OnClickQuitYesToMenu);
}

void RegisterRunComponents(ComponentRegistry& registry) {
  // Each string is the name levels use and each pointer is the member behind it. A member can be
  // renamed freely, but changing its string breaks the levels that use the old one.
  registry.Register<PlayerManager>("PlayerManager", [](ClassBuilder<PlayerManager>& b) {
    // The two progress images matter beyond looks: AdvanceProgress reads the hold's progress from
    // the image's fill and returns false without one, so a level that leaves an image unset has a
    // lock or trap hold that never completes.
    b.Field("seifoKodasText", &PlayerManager::seifoKodasText)
        .Field("duruAtidarymas", &PlayerManager::duruAtidarymas)
        .Field("duruUzdarymas", &PlayerManager::duruUzdarymas)
        .Field("stalcius", &PlayerManager::stalcius)
        .Field("spintosAtidarymas", &PlayerManager::spintosAtidarymas)
        .Field("spintosUzdarymas", &PlayerManager::spintosUzdarymas)
        .Field("raktas", &PlayerManager::raktas)
        .Field("seifas", &PlayerManager::seifas)
        .Field("chasing", &PlayerManager::chasing)
        .Field("nearby", &PlayerManager::nearby)
        .Field("end", &PlayerManager::end)
        .Field("m_refreshTime", &PlayerManager::m_refreshTime)
        .Field("fpsCounts", &PlayerManager::fpsCounts)
        .Field("optimalFps", &PlayerManager::optimalFps)
        .Field("unlockProgressImage", &PlayerManager::unlockProgressImage)
        .Field("trapProgressImage", &PlayerManager::trapProgressImage);
    // These cover the run's start and pause, its timer, the quality levels and the frame rate
    // measurement.
    b.Operation("PrepareGame", &PlayerManager::PrepareGame)
        .Operation("ResetPosition", &PlayerManager::ResetPosition)
        .Operation("PauseGame", &PlayerManager::PauseGame)
        .Operation("ResumeGame", &PlayerManager::ResumeGame)
        .Operation("StartTimer", &PlayerManager::StartTimer)
        .Operation("PauseTimer", &PlayerManager::PauseTimer)
        .Operation("StopTimer", &PlayerManager::StopTimer)
        .Operation("ResumeTimer", &PlayerManager::ResumeTimer)
        .Operation("SetQsFastest", &PlayerManager::SetQsFastest)
        .Operation("SetQsFast", &PlayerManager::SetQsFast)
        .Operation("SetQsSimple", &PlayerManager::SetQsSimple)
        .Operation("SetQsGood", &PlayerManager::SetQsGood)
        .Operation("SetQsBeautiful", &PlayerManager::SetQsBeautiful)
        .Operation("SetQsFantastic", &PlayerManager::SetQsFantastic)
        .Operation("SetQsAfterCalculation", &PlayerManager::SetQsAfterCalculation)
        .Operation("SetQuality", &PlayerManager::SetQuality)
        .Operation("ActivateFpsCalculation", &PlayerManager::ActivateFpsCalculation)
        .Operation("DeactivateFpsCalculation", &PlayerManager::DeactivateFpsCalculation);
    // Adds to the builder already filled above, so the end of a run extends this class and does
    // not register a second one.
    DescribeEndOperations(b);
  });
  // All four calls fill one builder. Leaving one out would keep the class registered but take that
  // group's handlers away from the buttons that name them.
  registry.Register<GameplayControls>("GameplayControls", [](ClassBuilder<GameplayControls>& b) {
    DescribeRunHandlers(b);
    DescribeQualityHandlers(b);
    DescribeEndHandlers(b);
    DescribeLanguageHandlers(b);
  });
  RegisterEndComponents(registry);
}

}  // namespace nl::game
