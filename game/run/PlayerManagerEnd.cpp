// PlayerManager: the difficulty of a run, the silent closing of every door, and the two ends of a run.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/house/Door.h"
#include "game/house/EnemyManager.h"
#include "game/movement/FirstPersonController.h"
#include "game/run/CompleteTextAnimation.h"
#include "game/run/PlayerManager.h"
#include "game/run/RunSplits.h"
#include "game/run/RunModule.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

// The ghost's walking speed by difficulty, metres per second.
constexpr float kGhostSpeeds[] = {0.9f, 0.9f, 1.3f, 1.7f};

constexpr const char* kCaught = "caught";

void CloseIfOpen(Door* door) {
  if (door && door->doorState) door->CloseDoorWithNoSound();
}

}  // namespace

void PlayerManager::SetUpDifficulty() {
  Scene& scene = GetScene();
  difficultyLevel = scene.GetPrefs().GetInt(std::string(keys::kDifficulty));
  if (difficultyLevel < 0 || difficultyLevel > 3) return;
  if (SceneObject* ghost = scene.Find(names::kEnemy))
    if (NavMeshAgent* agent = ghost->GetComponent<NavMeshAgent>()) agent->speed = kGhostSpeeds[difficultyLevel];
}

void PlayerManager::CloseDoors() {
  Scene& scene = GetScene();
  for (const char* tag : {"stalcius", "door"})
    for (SceneObject* o : scene.FindAllWithTag(tag)) CloseIfOpen(o->GetComponent<Door>());
  CloseIfOpen(seifoRef.Get());
  CloseIfOpen(liukoRef.Get());
  CloseIfOpen(liukoRef2.Get());
}

void PlayerManager::EndAudio() {
  if (AudioSource* s = chasing.Get()) s->Stop();
  if (AudioSource* s = nearby.Get()) s->Stop();
  if (AudioSource* s = end.Get()) s->Play();
}

void PlayerManager::GameOver() {
  Scene& scene = GetScene();
  StopTimer();  // the final run time; the pause below adds nothing more
  EndAudio();
  isGameOver = true;
  if (FirstPersonController* fps = fpsController.Get()) fps->enableCamera = false;
  PauseGame();
  if (GameplayControls* controls = gControls.Get()) {
    controls->ShowFail();
    controls->ShowFailCause(gameOverCause);
  }
  gameOverCause = kCaught;  // a cause tells of one failure only
  if (SceneObject* camera = scene.FindWithTag(names::kMainCameraTag))
    if (Animator* capture = camera->GetComponent<Animator>()) {
      capture->SetEnabled(true);
      capture->SetBool("EndAnim", true);
    }
  access::SetImage(scene, "EndingImage", true);
}

void PlayerManager::SetGameOverCause(const std::string& cause) { gameOverCause = cause; }

// Continues the opening of the exit gate once its lock is picked: `doorRef` is the gate.
void PlayerManager::CompleteEscape() {
  Scene& scene = GetScene();
  StopTimer();
  RecordSplit(RunSplits::kGate);
  ShowSplits();
  if (SceneObject* internal = scene.FindWithTag(names::kInternal))
    if (auto* display = internal->GetComponent<CompleteTextAnimation>())
      display->ActivateAnimation(static_cast<int>(sessionTime));
  EndAudio();
  PauseGame();
  // The gate's state flips only when its opening ends, so this repeats the opening under way.
  if (Door* gate = doorRef.Get()) gate->OpenCloseDoor();
  if (GameplayControls* controls = gControls.Get()) controls->ShowSucess();
  if (EnemyManager* ghost = enemy.Get()) ghost->Pause();
}

void PlayerManager::DescribeEnd(ClassBuilder<PlayerManager>& b) {
  b.Field("gameOverCause", &PlayerManager::gameOverCause);
  b.Operation("SetUpDifficulty", &PlayerManager::SetUpDifficulty)
      .Operation("CloseDoors", &PlayerManager::CloseDoors)
      .Operation("EndAudio", &PlayerManager::EndAudio)
      .Operation("GameOver", &PlayerManager::GameOver)
      .Operation("SetGameOverCause", &PlayerManager::SetGameOverCause)
      .Operation("CompleteEscape", &PlayerManager::CompleteEscape);
}

}  // namespace nl::game
