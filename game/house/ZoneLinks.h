// What the zone volumes of the house reach: the player controller, the menu controller that shows the
// Hide and Open buttons, and the ghost. Volumes report before their first frame (physics runs first),
// so each lookup also happens on first use. Main thread only.
#pragma once

#include "engine/core/Math.h"

namespace nl {
class Component;
}  // namespace nl

namespace nl::game {

class EnemyManager;
class MenuManager;
class PlayerManager;

// The PlayerManager on the object tagged "Player", the MenuManager on the object tagged "Internal" and
// the EnemyManager on the object named "Enemy" of `zone`'s scene, or null.
PlayerManager* ZonePlayer(const Component& zone);
MenuManager* ZoneMenu(const Component& zone);
EnemyManager* ZoneGhost(const Component& zone);

// A place as the player controller takes it: the volume object's world position and Euler degrees.
Vec3 ZonePosition(const Component& zone);
Vec3 ZoneAngles(const Component& zone);

}  // namespace nl::game
