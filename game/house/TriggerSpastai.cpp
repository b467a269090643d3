/*
 * Passes the player's step into the volume on to the SpastaiManager found on the "Internal"
 * object.
 */
#include "game/house/TriggerSpastai.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/house/SpastaiManager.h"
#include "game/run/PlayerManager.h"

namespace nl::game {

void TriggerSpastai::OnTriggerEnter(Collider& other) {
  SceneObject& entering = other.Object();
  if (!entering.CompareTag(names::kPlayerTag)) return;
  // Nothing is remembered here, so each further entry during the run calls ActivateSpastai again.
  if (!SpastaiManager::RunInPlay(entering.GetComponent<PlayerManager>())) return;
  if (SpastaiManager* corridor = ComponentOn<SpastaiManager>(GetScene().FindWithTag(names::kInternal)))
    corridor->ActivateSpastai();
}

}  // namespace nl::game
