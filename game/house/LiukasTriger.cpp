/*
 * Sends the ghost to one of three recorded places when a zone is entered, choosing by the name of
 * the zone's own object. The attic zone also sets the player's hidden flag and remembers having
 * done so, which lets the exit handler undo it even when there is no ghost to command. Start and
 * both handlers go through Record, so the places are known whichever runs first.
 */
#include "game/house/LiukasTriger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/house/EnemyManager.h"
#include "game/house/ZoneLinks.h"
#include "game/run/PlayerManager.h"

namespace nl::game {

namespace {

constexpr const char* kAttic = "LiukoTrigeris";
constexpr const char* kCellar = "LiukoTrigeris2";
constexpr const char* kCellarStair = "LiukoTrigeris3";

// An object that is not found yields (0, 0, 0).
Vec3 WorldPositionOf(Scene& scene, const char* name) {
  SceneObject* o = scene.Find(name);
  return o ? o->GetTransform().Position() : Vec3{};
}

void Send(EnemyManager& ghost, const Vec3& p) { ghost.SetDestination(p.x, p.y, p.z); }

}  // namespace

void LiukasTriger::Record() {
  // The first call fixes the three places for good; room objects moved later are not followed.
  if (recorded_) return;
  recorded_ = true;
  Scene& scene = GetScene();
  position = WorldPositionOf(scene, "Kambarys2Aukstas2");
  position2 = WorldPositionOf(scene, "Kambarys2Aukstas1");
  position3 = WorldPositionOf(scene, "KoridoriusAukstas2");
}

void LiukasTriger::Start() { Record(); }

void LiukasTriger::OnTriggerEnter(Collider&) {
  Record();
  EnemyManager* ghost = ZoneGhost(*this);
  // This stands before the hiding below, so entering without a ghost to command, or after a catch,
  // does not hide the player.
  if (!ghost || ghost->isGameOover) return;
  const std::string& name = Object().Name();
  if (name == kAttic) {
    if (PlayerManager* p = ZonePlayer(*this)) {
      p->playerHidden = true;
      hidPlayer_ = true;
    }
    Send(*ghost, position);
  } else if (name == kCellar) {
    Send(*ghost, position2);
  } else if (name == kCellarStair) {
    Send(*ghost, position3);
  }
}

// Leaving the attic zone while the ghost is inactive (a trap holds it) still ends the hiding this zone
// gave: otherwise the player would walk the house unseen until the next hiding place or run.
void LiukasTriger::OnTriggerExit(Collider&) {
  if (Object().Name() != kAttic) return;
  Record();
  EnemyManager* ghost = ZoneGhost(*this);
  PlayerManager* p = ZonePlayer(*this);
  // Copied before the flag is cleared, because the last branch still has to know whether this zone
  // did the hiding.
  const bool hid = hidPlayer_;
  hidPlayer_ = false;
  // With a ghost in play the hidden flag is cleared whether or not this zone set it; without one,
  // only hiding that this zone gave is ended.
  if (ghost && !ghost->isGameOover) {
    if (p) p->playerHidden = false;
    Send(*ghost, position);
  } else if (hid && p) {
    p->playerHidden = false;
  }
}

void LiukasTriger::Describe(ClassBuilder<LiukasTriger>& b) {
  b.Field("position", &LiukasTriger::position)
      .Field("position2", &LiukasTriger::position2)
      .Field("position3", &LiukasTriger::position3);
}

}  // namespace nl::game
