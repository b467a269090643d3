#include "game/house/TriggerSpastaiGameOver.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/house/EnemyManager.h"
#include "game/house/SpastaiManager.h"
#include "game/run/PlayerManager.h"

namespace nl::game {

// A run ends once: entering again during the capture or behind the failure screen does nothing. The
// ghost is stopped as it is when it catches the player, or it would walk on behind the failure screen.
void TriggerSpastaiGameOver::OnTriggerEnter(Collider& other) {
  SceneObject& entering = other.Object();
  if (!entering.CompareTag(names::kPlayerTag)) return;
  PlayerManager* player = ComponentOn<PlayerManager>(GetScene().FindWithTag(names::kPlayerTag));
  if (!SpastaiManager::RunInPlay(player)) return;
  player->GameOver();
  if (EnemyManager* ghost = player->enemy.Get()) ghost->Pause();
}

}  // namespace nl::game
