// Keeps the ghost chasing the player for as long as a benchmark runs. It starts a run with the Play
// button, stands the player in plain view of the ghost so its own vision check starts the chase, and
// between timed frames moves the player away whenever the ghost comes close (a chase that ends in a
// catch would end the run), starts the chase again when the ghost gives up, and a new run if one ends.
// The player walks forward all the time on the keyboard's arrow, so the movement and the capsule cost
// what they cost in play. Deterministic for a seed: every run of the benchmark times the same frames.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace nl {
class SceneObject;
namespace game {
class EnemyManager;
}
}  // namespace nl

namespace nl::bench {

class GameSession;

class ChaseKeeper {
 public:
  explicit ChaseKeeper(GameSession& session) : session_(session) {}

  // Play, then a chase in progress; returns why one could not be started.
  std::optional<std::string> Begin();
  // Between frames, never timed: keeps the chase going.
  void Keep();

  bool Chasing() const;
  int Escapes() const { return escapes_; }  // the player moved out of reach
  int Restarts() const { return restarts_; }  // chases started again (after a give-up or a catch)

 private:
  std::optional<std::string> StartRun();
  std::optional<std::string> StartChase();
  // A point on the navigation mesh `minDistance`..`maxDistance` from the ghost, seen from its eyes
  // when `inSight`; the feet of the player, metres.
  std::optional<Vec3> SpotNearGhost(float minDistance, float maxDistance, bool inSight);
  void PlacePlayer(const Vec3& feet);

  GameSession& session_;
  game::EnemyManager* ghost_ = nullptr;
  SceneObject* player_ = nullptr;
  float feetToBody_ = 1.0f;  // the player object's height above the floor it stands on
  int spin_ = 0;             // turns the ring of candidate spots, so escapes go different ways
  int escapes_ = 0;
  int restarts_ = 0;
};

}  // namespace nl::bench
