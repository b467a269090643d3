// The ghost, on the level object named "Enemy" beside its navigation agent. It walks the house between
// the patrol checkpoints below "EnemySpots", rests at each, looks for the player every few seconds
// (more often while it chases), chases a player it sees, catches one it reaches, walks to doors the
// player makes noise with, stands still while a trap holds it, and is paused, hidden and reset by the
// run controller. Its per-frame logic runs only while `isGameOover` is false; the freeze timer always
// runs. All times are seconds of the scene clock, distances metres. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nl {
class NavMeshAgent;
class Transform;
}  // namespace nl

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class PlayerManager;

class EnemyManager : public ComponentOf<EnemyManager> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<EnemyManager>& b);

  Ref<NavMeshAgent> navAgent;
  float viewRadius = 10;          // set at every vision check: 12 inside the house, 35 outside
  float viewAngle = 360;          // degrees, the full opening of the view cone
  int targetMask = 0;             // layer 9, the player's
  int obstaclesMask = 0;          // layer 0 and "NotInteractWithPlayer"
  float distanceGameOver = 1.3f;  // catching distance
  float timeCheckVisible = 2.0f;  // between vision checks; 0.3 while a chase runs
  float initTimeCheckVisible = 0;
  float timeCheckIdle = 7;        // rest at a reached checkpoint
  float initTimeCheckIdle = 0;
  bool isChasing = false;
  bool isGameOover = false;       // inactive: set at the first frame, the ghost waits for a run
  bool waitingForIdle = false;    // resting at a reached checkpoint
  std::vector<Vec3> idleCheckpointsList;
  std::vector<std::string> doorNamesList;  // entry i names checkpoint i
  Ref<PlayerManager> playerM;
  float initTimeChasing = 0;
  float timeChasing = 4;          // how long a chase runs before distance can end it
  Vec3 startPos{};
  bool playerCrouched = false;    // written by the player controller
  float enemyoffsetY = 0;         // eye height above the ghost's position
  float chasingDistance = 0;      // beyond it a chase can end
  bool exterior = false;          // outside the house
  bool enemyFreezed = false;
  float initEnemyFreezeTime = 0;
  float enemyFreezeTime = 30;
  int trapTrigeredNo = 0;
  Vec3 lastEnemyPos{};
  float initTimeEnemyStuck = 0;
  float timeEnemyStuck = 10;      // standstill in a chase after which the chase is given up

  void Start() override;
  void Update() override;

  // Builds the checkpoint list from "EnemySpots" and every active object below it, depth first.
  void CollectIdleCheckpoints();
  // The chase limits of the stored difficulty (unchanged for a value outside 0..3).
  void SetChasingDistance();
  // One look for the player.
  void FindVisibleTargets();
  // The agent has arrived and stands.
  bool ArStovi();
  // Sends the ghost to a point; a refused point sends it to checkpoint 0 and ends any chase.
  void SetDestination(float x, float y, float z);
  // Turns the ghost about the vertical axis towards `target`.
  void RotateTowards(const Transform& target);
  // Door noise: sends the ghost to the checkpoint of the door whose parent is named `doorName`
  // ("DurysParent" followed by the door's number). A name without a number does nothing.
  void TriggerDoor(const std::string& doorName);
  // Trap `no` holds the ghost for `enemyFreezeTime`.
  void FreezeEnemy(int no);
  void UnFreezeEnemy();
  // Stop and restart the ghost; both do nothing at difficulty 0.
  void Pause();
  void Resume();
  // Back to the start at once, chase and exterior flags cleared, then resumed.
  void ResetPosition();
  // Straight to "SkalbKambAukstas1_Door5", the first destination of every run.
  void SetDestinationFirstFloor();
  // Out of play (invisible, no collider, no logic) and back.
  void HideEnemy();
  void UnHideEnemy();
  void SetExterior();
  bool GetExterior() const { return exterior; }

  // Checkpoint indices a rest picks from: 0..13 inside, 14 and on outside.
  static constexpr int kInsideCheckpoints = 14;

  // The integer a name carries, as the door and checkpoint names write it ("5", " 12", "-3"); false
  // for anything else (empty, letters, overflow).
  static bool ParseNumber(const std::string& text, int& value);

 private:
  NavMeshAgent* Agent() const;
  int RandomInsideCheckpoint();
  int RandomOutsideCheckpoint();
  void GoToCheckpoint(int index);
  void EndChase();
  void Catch();
  bool SightBlocked(const Vec3& eye, const Vec3& direction, float distance) const;
  void SetParticles(bool on);
};

}  // namespace nl::game
