/*
 * Looks up the controllers and the ghost through the scene on each call and keeps no pointer, so a
 * caller may ask again later after getting null.
 */
#include "game/house/ZoneLinks.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/house/EnemyManager.h"
#include "game/run/PlayerManager.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

PlayerManager* ZonePlayer(const Component& zone) {
  return ComponentOn<PlayerManager>(zone.GetScene().FindWithTag(names::kPlayerTag));
}

MenuManager* ZoneMenu(const Component& zone) {
  return ComponentOn<MenuManager>(zone.GetScene().FindWithTag(names::kInternal));
}

// Found by object name, not by tag as the two above, so renaming the ghost's object breaks this
// link.
EnemyManager* ZoneGhost(const Component& zone) { return ComponentOn<EnemyManager>(zone.GetScene().Find(names::kEnemy)); }

Vec3 ZonePosition(const Component& zone) { return zone.GetTransform().Position(); }
Vec3 ZoneAngles(const Component& zone) { return zone.GetTransform().EulerAngles(); }

}  // namespace nl::game
