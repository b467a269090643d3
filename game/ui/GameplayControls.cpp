/*
 * Moves the game between the menu and a run, and handles the quit dialog shown during a run.
 * OnPlayClick and OnClickQuitYesToMenu are near mirrors: each hands view, listener and bloom from
 * one camera to the other, resets the player's position, starts the image fades and switches the
 * canvas. Components are looked up again on each call, and one that is not found skips its own
 * step while the rest goes on. Describe joins the bindings of the separate screens into one class
 * description.
 */
#include "game/ui/GameplayControls.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Analytics.h"
#include "game/common/AnalyticsEvents.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/house/EnemyManager.h"
#include "game/house/TrapManager.h"
#include "game/movement/CameraMenu.h"
#include "game/movement/FirstPersonController.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GraphicsQuality.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

namespace {

constexpr float kFadeSeconds = 2;

// Reads the stored level on each call and needs an exact match, so a level above kBloomLevel gets
// no bloom either.
bool BloomLevel(Scene& scene) { return scene.GetPrefs().GetInt(std::string(keys::kQualityLevel)) == kBloomLevel; }

}  // namespace

// Callers test the result of these three lookups, since the object or its component may be absent.
PlayerManager* GameplayControls::Player() const { return ComponentOn<PlayerManager>(GetScene().FindWithTag(names::kPlayerTag)); }

EnemyManager* GameplayControls::Ghost() const { return ComponentOn<EnemyManager>(GetScene().Find(names::kEnemy)); }

MenuManager* GameplayControls::Menu() const { return ComponentOn<MenuManager>(GetScene().FindWithTag(names::kInternal)); }

void GameplayControls::OnPlayClick() {
  Scene& scene = GetScene();
  // The menu camera gives up view and listener before the player's side takes them, so the two are
  // not on together.
  SceneObject* menuCamera = scene.Find(names::kCameraMenu);
  access::SetCamera(menuCamera, false);
  access::SetListener(menuCamera, false);
  if (CameraMenu* glide = ComponentOn<CameraMenu>(menuCamera)) glide->SetEnabled(false);
  access::SetBloom(menuCamera, false);

  SceneObject* playerObject = scene.FindWithTag(names::kPlayerTag);
  if (auto* fps = ComponentOn<FirstPersonController>(playerObject)) fps->EnableCamera();
  // ResumeGame comes last, so play does not resume before the player is prepared and back at the
  // reset position.
  if (PlayerManager* player = ComponentOn<PlayerManager>(playerObject)) {
    player->PrepareGame();
    player->ResetPosition();
    player->ResumeGame();
  }
  if (TrapManager* traps = ComponentOn<TrapManager>(scene.FindWithTag(names::kInternal))) traps->SetupTraps();

  SceneObject* mainCamera = scene.FindWithTag(names::kMainCameraTag);
  // Bloom is cleared first and set again only at the bloom level, so a quality change since the
  // last run leaves no stale effect.
  access::SetBloom(mainCamera, false);
  if (BloomLevel(scene)) access::SetBloom(mainCamera, true);
  access::SetListener(mainCamera, true);

  // A run at difficulty 0 has no ghost.
  if (EnemyManager* ghost = Ghost()) {
    // The position is reset before the destination is given, so the ghost sets out from its reset
    // place. At difficulty 0 it is hidden explicitly, because an earlier run may have left it
    // visible.
    if (scene.GetPrefs().GetInt(std::string(keys::kDifficulty)) != 0) {
      ghost->UnHideEnemy();
      ghost->ResetPosition();
      ghost->SetDestinationFirstFloor();
      ghost->SetChasingDistance();
    } else {
      ghost->HideEnemy();
    }
  }

  // The success and failure images fade to 0 too, in case an ended run left one of them up.
  access::FadeImage(scene, "FadeImage", 0, kFadeSeconds);
  access::FadeImage(scene, "FadeImageSucess", 0, kFadeSeconds);
  access::FadeImage(scene, "FadeImageFail", 0, kFadeSeconds);

  if (MenuManager* menu = Menu()) {
    menu->ActivateCanvasGameplay();
    // These follow the canvas switch, so they have the last word on whether Open and Hide show at
    // the start.
    menu->HideOpen();
    menu->HideHide();
  }

  Prefs& prefs = scene.GetPrefs();
  const std::string played(keys::kPlayClicked);
  // Counts the runs started: a stored 4 becomes 5, and Save follows at once instead of waiting for
  // a later save.
  prefs.SetInt(played, prefs.GetInt(played) + 1);
  prefs.Save();

  if (Analytics* analytics = scene.Get<Analytics>()) analytics->LogEvent(scene, kLevelStartEvent, {{"level", "1"}});
}

void GameplayControls::PauseGame() {
  if (PlayerManager* player = Player()) player->PauseGame();
}

void GameplayControls::ResumeGame() {
  if (PlayerManager* player = Player()) player->ResumeGame();
}

// Showing, cancelling and confirming all go through here, so the dialog's widgets and the menu's
// quitDialogActive flag change together.
void GameplayControls::SetQuitToMenuWidgets(bool on) {
  Scene& scene = GetScene();
  access::SetImage(scene, "DialogQuitToMenu", on);
  access::SetButton(scene, "ButtonQuitNoToMenu", on);
  access::SetButton(scene, "ButtonQuitYesToMenu", on);
  access::SetText(scene, "TextQuitToMenu", on);
  if (MenuManager* menu = ComponentOn<MenuManager>(scene.Find(names::kInternal))) menu->quitDialogActive = on;
}

// Pauses the ghost as well as the player, unlike PauseGame, so the ghost does not carry on behind
// the dialog. HideQuitDialogMenu must resume both.
void GameplayControls::ShowQuitDialogMenu() {
  SetQuitToMenuWidgets(true);
  if (PlayerManager* player = Player()) player->PauseGame();
  if (EnemyManager* ghost = Ghost()) ghost->Pause();
}

void GameplayControls::HideQuitDialogMenu() {
  SetQuitToMenuWidgets(false);
  if (PlayerManager* player = Player()) player->ResumeGame();
  if (EnemyManager* ghost = Ghost()) ghost->Resume();
}

// Closes the dialog without resuming anything: the player stays paused behind the menu until the
// next OnPlayClick calls ResumeGame.
void GameplayControls::OnClickQuitYesToMenu() {
  Scene& scene = GetScene();
  SetQuitToMenuWidgets(false);

  SceneObject* menuCamera = scene.Find(names::kCameraMenu);
  access::SetCamera(menuCamera, true);
  access::SetListener(menuCamera, true);
  if (CameraMenu* glide = ComponentOn<CameraMenu>(menuCamera)) glide->SetEnabled(true);

  SceneObject* mainCamera = scene.FindWithTag(names::kMainCameraTag);
  access::SetBloom(mainCamera, false);
  // The same stored level decides bloom for both cameras; here it moves to the menu camera after
  // being cleared on the main one.
  if (BloomLevel(scene)) access::SetBloom(menuCamera, true);
  access::SetListener(mainCamera, false);

  SceneObject* playerObject = scene.FindWithTag(names::kPlayerTag);
  if (auto* fps = ComponentOn<FirstPersonController>(playerObject)) fps->DisableCamera();
  if (PlayerManager* player = ComponentOn<PlayerManager>(playerObject)) {
    player->ResetPosition();
    player->PauseGame();
  }

  // FadeImage goes to 1 here and back to 0 in OnPlayClick, while the two end-of-run images go to 0
  // in both.
  access::FadeImage(scene, "FadeImage", 1, kFadeSeconds);
  if (MenuManager* menu = Menu()) menu->ActivateCanvasMenu();
  if (PlayerManager* player = ComponentOn<PlayerManager>(playerObject)) player->CloseDoors();
  access::FadeImage(scene, "FadeImageSucess", 0, kFadeSeconds);
  access::FadeImage(scene, "FadeImageFail", 0, kFadeSeconds);
}

// A new screen's Describe part must be called here too, or the level cannot bind its operations.
void GameplayControls::Describe(ClassBuilder<GameplayControls>& b) {
  DescribeRun(b);
  DescribeQuality(b);
  DescribeEnd(b);
  DescribeLanguage(b);
  DescribePrompts(b);
  DescribeKeypad(b);
  DescribeLockpick(b);
  DescribeDialogs(b);
  DescribeDifficulty(b);
  DescribeServices(b);
  DescribeLayout(b);
  DescribeCaptions(b);
}

// The level binds these operations by their string names, so renaming a string breaks the buttons
// that use it.
void GameplayControls::DescribeRun(ClassBuilder<GameplayControls>& b) {
  b.Field("buttonColorHighlighted", &GameplayControls::buttonColorHighlighted);
  b.Operation("OnPlayClick", &GameplayControls::OnPlayClick)
      .Operation("PauseGame", &GameplayControls::PauseGame)
      .Operation("ResumeGame", &GameplayControls::ResumeGame)
      .Operation("ShowQuitDialogMenu", &GameplayControls::ShowQuitDialogMenu)
      .Operation("HideQuitDialogMenu", &GameplayControls::HideQuitDialogMenu)
      .Operation("OnClickQuitYesToMenu", &GameplayControls::OnClickQuitYesToMenu);
}

}  // namespace nl::game
