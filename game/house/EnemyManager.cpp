/*
 * Runs the ghost as a cycle of patrol, rest and chase on top of its navigation agent. Update calls
 * FindVisibleTargets at the interval `timeCheckVisible`; that look starts, steers or ends a chase
 * or makes the catch, while Update itself handles the rest at a checkpoint and the standstill
 * clock of a chase. `isGameOover` gates all of this: Start, Catch, Pause and HideEnemy set it,
 * Resume and UnHideEnemy clear it. Start has to run before the other calls, because it takes the
 * agent, the start position and the checkpoint lists they work on.
 */
#include "game/house/EnemyManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/common/LevelNames.h"
#include "game/common/StoredKeys.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GraphicsQuality.h"

namespace nl::game {

namespace {

constexpr int kPlayerLayerMask = 512;  // layer 9
constexpr float kEyeStanding = 1.8f;   // metres above the ghost's position
constexpr float kEyeCrouched = 0.6f;   // low enough for furniture to hide a crouching player
constexpr float kViewInside = 12;
constexpr float kViewOutside = 35;
constexpr float kCheckWalking = 2.0f;
constexpr float kCheckChasing = 0.3f;
constexpr float kFaceDistance = 2.0f;   // a chasing ghost this close turns to face the player
constexpr float kTurnRate = 120;        // slerp factor per second of frame time
constexpr float kInsideDrawTop = 13.9f;  // index 13 comes a little less often, 14 never
constexpr float kStillSquared = 1e-10f;

struct ChaseLimits {
  float distance;
  float seconds;
};
// Indexed by the stored difficulty, 0 to 3. Distance ends a chase only when both limits are
// passed: at difficulty 1 a player 9 m away is let go once more than 3 s have run, while one at 7
// m is still followed. The 999 m of difficulty 3 lie far beyond both view radii, so there distance
// plays no part in practice.
constexpr ChaseLimits kChaseLimits[] = {{4, 2}, {8, 3}, {11, 5}, {999, 10}};

int StoredDifficulty(Scene& scene) { return scene.GetPrefs().GetInt(std::string(keys::kDifficulty)); }

// Degrees between two directions, 0..180; a zero direction counts as straight ahead.
float AngleBetween(const Vec3& a, const Vec3& b) {
  const double denominator = std::sqrt(static_cast<double>(a.SqrLength()) * b.SqrLength());
  if (denominator < 1e-15) return 0;
  const double cosine = Dot(a, b) / denominator;
  // Rounding can push the cosine just past 1 or -1, where acos gives NaN. A NaN angle would slip
  // through the view cone test, since every comparison with it is false.
  if (cosine <= -1) return 180;
  if (cosine >= 1) return 0;
  return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

template <class T>
void SetAllEnabled(SceneObject& o, bool on) {
  for (T* c : o.GetComponents<T>()) c->SetEnabled(on);
}

}  // namespace

NavMeshAgent* EnemyManager::Agent() const { return navAgent.Get(); }

void EnemyManager::Start() {
  Scene& scene = GetScene();
  startPos = GetTransform().Position();
  isGameOover = true;
  navAgent = Object().GetComponent<NavMeshAgent>();
  targetMask = kPlayerLayerMask;
  const int hiding = scene.NameToLayer("NotInteractWithPlayer");
  // An unknown layer comes back negative and must not become a shift count; then only layer 0
  // blocks sight. If the layer were number 10, the mask would be 1024 | 1 = 1025.
  obstaclesMask = (hiding >= 0 ? (1 << hiding) : 0) | 1;
  const float now = scene.GetClock().Now();
  initTimeCheckVisible = now;
  initTimeCheckIdle = now;
  CollectIdleCheckpoints();
  SceneObject* player = scene.FindWithTag(names::kPlayerTag);
  playerM = player ? player->GetComponent<PlayerManager>() : nullptr;
  SetChasingDistance();
}

void EnemyManager::CollectIdleCheckpoints() {
  idleCheckpointsList.clear();
  doorNamesList.clear();
  SceneObject* root = GetScene().Find("EnemySpots");
  if (!root) return;
  root->ForEachDepthFirst([&](SceneObject& o) {
    // The root counts as a checkpoint even when it is inactive. Any other inactive object is left
    // out, which moves later entries down and so shifts which of them fall into the inside range
    // 0..13. Both lists grow together, because TriggerDoor finds an index by name and uses it for
    // a position.
    if (&o != root && !o.ActiveInHierarchy()) return;
    idleCheckpointsList.push_back(o.GetTransform().Position());
    doorNamesList.push_back(o.Name());
  });
}

void EnemyManager::SetChasingDistance() {
  const int level = StoredDifficulty(GetScene());
  if (level < 0 || level > 3) return;
  chasingDistance = kChaseLimits[level].distance;
  timeChasing = kChaseLimits[level].seconds;
}

void EnemyManager::Update() {
  const float now = GetScene().GetClock().Now();
  if (!isGameOover) {
    if (now - initTimeCheckVisible > timeCheckVisible) {
      initTimeCheckVisible = now;
      FindVisibleTargets();
    }
    const Vec3 position = GetTransform().Position();
    if (isChasing) {
      if (PlayerManager* player = playerM.Get()) {
        const Vec3 eye = position + Vec3{0, enemyoffsetY, 0};
        const Transform& target = player->GetPlayerPos();
        if (Distance(eye, target.Position()) < kFaceDistance) RotateTowards(target);
      }
      // The limit is a squared length, so 1e-10 means a move of 0.00001 m; anything more restarts
      // the standstill clock. The clock also ends a chase whose player has left the view radius:
      // no look finds a target any more, the ghost stands at its last destination, and after
      // `timeEnemyStuck` it patrols again.
      if ((position - lastEnemyPos).SqrLength() >= kStillSquared) {
        initTimeEnemyStuck = now;
      } else if (now - initTimeEnemyStuck > timeEnemyStuck) {
        // Stuck in a chase (or kept still too long): give it up and patrol again.
        timeCheckVisible = kCheckWalking;
        initTimeCheckVisible = now;
        isChasing = false;
        GoToCheckpoint(RandomInsideCheckpoint());
      }
      lastEnemyPos = position;
    } else if (waitingForIdle) {
      NavMeshAgent* agent = Agent();
      // A path given during the rest, for example by TriggerDoor, holds back the next pick: the
      // ghost keeps that path even when `timeCheckIdle` has long run out.
      if (now - initTimeCheckIdle > timeCheckIdle && !(agent && agent->HasPath())) {
        waitingForIdle = false;
        GoToCheckpoint(exterior ? RandomOutsideCheckpoint() : RandomInsideCheckpoint());
      }
    } else if (ArStovi()) {
      initTimeCheckIdle = now;
      waitingForIdle = true;
    }
  }
  // Kept outside the block above because FreezeEnemy pauses the ghost; inside it, a paused ghost
  // would never be released.
  if (enemyFreezed && now - initEnemyFreezeTime > enemyFreezeTime) UnFreezeEnemy();
}

void EnemyManager::FindVisibleTargets() {
  Scene& scene = GetScene();
  // The height holds until the next look, and Update uses it in between to measure how near the
  // player is.
  enemyoffsetY = playerCrouched ? kEyeCrouched : kEyeStanding;
  const Vec3 eye = GetTransform().Position() + Vec3{0, enemyoffsetY, 0};
  viewRadius = exterior ? kViewOutside : kViewInside;
  PhysicsWorld* physics = scene.Get<PhysicsWorld>();
  if (!physics) return;
  const std::vector<Collider*> found = physics->OverlapSphere(eye, viewRadius, targetMask);
  const Vec3 forward = GetTransform().Forward();
  const float now = scene.GetClock().Now();

  for (Collider* collider : found) {
    PlayerManager* player = playerM.Get();
    const bool hidden = player && player->playerHidden;
    const Vec3 target = collider->Object().GetTransform().Position();
    const Vec3 offset = target - eye;
    const float d = offset.Length();
    const Vec3 direction = d > 0 ? offset / d : Vec3{};
    // With `viewAngle` at 360 the half is 180, so only a target exactly behind is passed over; at
    // 90, anything 45 degrees or more off the forward line would be. A target skipped here neither
    // steers nor ends a running chase.
    if (AngleBetween(forward, direction) >= viewAngle / 2) continue;

    if (isChasing) {
      // `initTimeChasing` is written only when a chase starts, so seeing the player again does not
      // prolong it. EndChase leaves the agent's destination alone, and the ghost walks on to the
      // last point it was sent to.
      if (d > chasingDistance && now - initTimeChasing > timeChasing) {
        EndChase();
        continue;
      }
      if (d >= distanceGameOver) {
        // A chasing ghost follows the player through walls while it can still sense them.
        if (hidden) {
          // `hidden` is true only when there is a player, so the pointer needs no test of its own
          // here. The ghost is sent to `lastPlayerPos` and not to the target, which would give the
          // hiding place away.
          EndChase();
          const Vec3 last = player->lastPlayerPos;
          SetDestination(last.x, last.y, last.z);
        } else {
          SetDestination(target.x, target.y, target.z);
        }
        continue;
      }
      // Within catching distance a wall or a hiding place still prevents the catch. The
      // destination stays as it was and the next look, 0.3 s later in a chase, tries again.
      if (hidden || SightBlocked(eye, direction, d)) continue;
      Catch();
    } else {
      if (hidden || SightBlocked(eye, direction, d)) continue;
      // Unlike a running chase, a first sight needs a clear line. From 1.3 m outwards it starts a
      // chase; any closer and the player is caught at once.
      if (d >= distanceGameOver) {
        initTimeChasing = now;
        isChasing = true;
        timeCheckVisible = kCheckChasing;
        SetDestination(target.x, target.y, target.z);
      } else {
        Catch();
      }
    }
  }
}

bool EnemyManager::SightBlocked(const Vec3& eye, const Vec3& direction, float distance) const {
  PhysicsWorld* physics = GetScene().Get<PhysicsWorld>();
  // The ray ends at the target's distance, so walls behind the player do not count. Without a
  // physics world nothing blocks the view.
  return physics && physics->Raycast(eye, direction, distance, obstaclesMask).has_value();
}

void EnemyManager::Catch() {
  if (NavMeshAgent* agent = Agent()) agent->SetStopped(true);
  // Stops further looks from Update. GhostFigure also needs this flag to be up when the player's
  // game over appears, or it will not play the reach.
  isGameOover = true;
  if (PlayerManager* player = playerM.Get()) player->GameOver();
}

void EnemyManager::EndChase() {
  isChasing = false;
  timeCheckVisible = kCheckWalking;
}

bool EnemyManager::ArStovi() {
  NavMeshAgent* agent = Agent();
  if (!agent) return false;
  // A pending path means the ghost has just been sent off, so it has not arrived. Within the
  // stopping distance an agent without a path counts as arrived, while one that still holds a path
  // must also have dropped to zero velocity.
  if (agent->PathPending()) return false;
  if (agent->RemainingDistance() > agent->stoppingDistance) return false;
  if (!agent->HasPath()) return true;
  return agent->Velocity().SqrLength() == 0;
}

void EnemyManager::SetDestination(float x, float y, float z) {
  NavMeshAgent* agent = Agent();
  if (!agent) return;
  // The result of the second request, to checkpoint 0, is not looked at. Ending the chase through
  // EndChase also puts the look interval back to 2 s.
  if (agent->SetDestination({x, y, z})) return;
  if (!idleCheckpointsList.empty()) agent->SetDestination(idleCheckpointsList[0]);
  if (isChasing) EndChase();
}

void EnemyManager::GoToCheckpoint(int index) {
  // This also stops the -1 that the random picks return for an empty list.
  if (index < 0 || index >= static_cast<int>(idleCheckpointsList.size())) return;
  const Vec3& p = idleCheckpointsList[static_cast<size_t>(index)];
  SetDestination(p.x, p.y, p.z);
}

// A short list must not pick past its end: the pick is kept to the entries that exist.
int EnemyManager::RandomInsideCheckpoint() {
  const int count = static_cast<int>(idleCheckpointsList.size());
  // The cast cuts 0..13.9 down to 0..13. With five checkpoints a draw of 9.2 becomes 9 and is then
  // held to 4, so in a short list the last entry comes up more often than the others.
  const int pick = static_cast<int>(GetScene().GetRandom().Range(0.0f, kInsideDrawTop));
  return std::min(pick, count - 1);
}

int EnemyManager::RandomOutsideCheckpoint() {
  const int count = static_cast<int>(idleCheckpointsList.size());
  // With 14 entries or fewer there is no outside part to draw from.
  if (count <= kInsideCheckpoints) return RandomInsideCheckpoint();
  const int pick = static_cast<int>(
      GetScene().GetRandom().Range(static_cast<float>(kInsideCheckpoints), static_cast<float>(count - 1)));
  return std::min(pick, count - 1);
}

void EnemyManager::RotateTowards(const Transform& target) {
  const Vec3 toTarget = (target.Position() - GetTransform().Position()).Normalized();
  const Vec3 flat{toTarget.x, 0, toTarget.z};
  if (flat.SqrLength() < 1e-12f) return;  // straight above or below: no heading to turn to
  const Quat desired = Quat::LookRotation(flat);
  // Capped at 1, the complete turn. At 60 frames a second 0.0167 * 120 is about 2, so the ghost
  // faces the player within one frame; only above 120 frames a second is the turn spread out, at
  // 240 by half the remaining angle per frame.
  const float t = std::min(GetScene().GetClock().DeltaTime() * kTurnRate, 1.0f);
  GetTransform().SetRotation(Quat::Slerp(GetTransform().Rotation(), desired, t));
}

bool EnemyManager::ParseNumber(const std::string& text, int& value) {
  size_t begin = text.find_first_not_of(" \t\n\r");
  if (begin == std::string::npos) return false;
  size_t end = text.find_last_not_of(" \t\n\r") + 1;
  std::string core = text.substr(begin, end - begin);
  size_t digits = (core[0] == '+' || core[0] == '-') ? 1 : 0;
  // A lone sign is refused here; strtoll would read it as 0.
  if (digits >= core.size()) return false;
  for (size_t i = digits; i < core.size(); ++i)
    if (core[i] < '0' || core[i] > '9') return false;
  // strtoll leaves errno as it was on success, so an old ERANGE would reject a good number. A
  // value such as 2147483648 fits long long and is refused by the int range instead. `value` is
  // written only on success.
  errno = 0;
  const long long parsed = std::strtoll(core.c_str(), nullptr, 10);
  if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

namespace {

std::string RemoveAll(std::string text, const std::string& word) {
  // The search goes on from the cut, so a word formed by joining the two sides stays: taking "ab"
  // out of "aabb" leaves "ab". `word` must not be empty, or the loop would not end.
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
  return text;
}

}  // namespace

void EnemyManager::TriggerDoor(const std::string& doorName) {
  int door = 0;
  if (!ParseNumber(RemoveAll(doorName, "DurysParent"), door)) return;
  // Every matching checkpoint is sent to in turn; the last one is where the ghost goes.
  for (size_t i = 0; i < doorNamesList.size(); ++i) {
    const std::string& name = doorNamesList[i];
    if (name.find("Door") == std::string::npos) continue;
    const size_t underscore = name.find('_');
    // "DurysParent5" gives door 5. A checkpoint named "SkalbKambAukstas1_Door5" is cut after its
    // first underscore to "Door5" and then to "5", so the 1 before the underscore stays out of the
    // number.
    const std::string tail = RemoveAll(underscore == std::string::npos ? name : name.substr(underscore + 1), "Door");
    int number = 0;
    if (ParseNumber(tail, number) && number == door) GoToCheckpoint(static_cast<int>(i));
  }
}

void EnemyManager::FreezeEnemy(int no) {
  trapTrigeredNo = no;
  enemyFreezed = true;
  // Another trap during a hold takes over the number and starts the full time again.
  initEnemyFreezeTime = GetScene().GetClock().Now();
  Pause();
}

void EnemyManager::UnFreezeEnemy() {
  // The trap may be gone by now (traps are made anew at every run start).
  if (SceneObject* trap = GetScene().Find("trap" + std::to_string(trapTrigeredNo)))
    if (SceneObject* effect = trap->Child(0))
      if (ParticleEffect* particles = effect->GetComponent<ParticleEffect>()) particles->Stop();
  enemyFreezed = false;
  Resume();
}

void EnemyManager::Pause() {
  if (StoredDifficulty(GetScene()) < 1) return;
  isGameOover = true;
  if (NavMeshAgent* agent = Agent()) agent->SetStopped(true);
}

void EnemyManager::Resume() {
  if (StoredDifficulty(GetScene()) < 1) return;
  isGameOover = false;
  if (NavMeshAgent* agent = Agent()) agent->SetStopped(false);
}

void EnemyManager::ResetPosition() {
  isChasing = false;
  if (NavMeshAgent* agent = Agent()) {
    agent->SetStopped(true);
    // The old path is dropped before the move, so that Resume does not send the ghost off towards
    // a destination of the last run. If Warp refuses the point, the transform is set directly.
    agent->ResetPath();
    if (!agent->Warp(startPos)) GetTransform().SetPosition(startPos);
  } else {
    GetTransform().SetPosition(startPos);
  }
  initTimeCheckIdle = GetScene().GetClock().Now();
  exterior = false;
  // At difficulty 0 Resume returns early, and the agent stays stopped.
  Resume();
}

void EnemyManager::SetDestinationFirstFloor() {
  NavMeshAgent* agent = Agent();
  SceneObject* first = GetScene().Find("SkalbKambAukstas1_Door5");
  // Goes straight to the agent, without the fallback to checkpoint 0 that SetDestination has; if
  // the object is not found, nothing changes.
  if (agent && first) agent->SetDestination(first->GetTransform().Position());
}

void EnemyManager::SetParticles(bool on) {
  SceneObject* effect = GetScene().Find("EnemyParticles");
  if (!effect) return;
  for (ParticleEffect* p : effect->GetComponents<ParticleEffect>()) {
    if (on) {
      if (!p->IsPlaying()) p->Play();
    } else {
      p->Stop();
    }
  }
}

void EnemyManager::HideEnemy() {
  // Set here and not through Pause, which does nothing at difficulty 0.
  isGameOover = true;
  if (NavMeshAgent* agent = Agent(); agent && agent->Enabled()) {
    // The agent is stopped while it is still enabled; UnHideEnemy mirrors this by enabling it
    // before letting it go. An agent that is already off is passed over.
    agent->SetStopped(true);
    agent->SetEnabled(false);
  }
  SceneObject& ghost = Object();
  SetAllEnabled<MeshRenderer>(ghost, false);
  for (Rigidbody* body : ghost.GetComponents<Rigidbody>()) body->useGravity = false;
  SetAllEnabled<BoxCollider>(ghost, false);
  SetParticles(false);
}

// The mist shows only at the quality levels that have it, as the quality setting applies it.
void EnemyManager::UnHideEnemy() {
  isGameOover = false;
  if (NavMeshAgent* agent = Agent()) {
    agent->SetEnabled(true);
    agent->SetStopped(false);
  }
  SceneObject& ghost = Object();
  SetAllEnabled<MeshRenderer>(ghost, true);
  for (Rigidbody* body : ghost.GetComponents<Rigidbody>()) body->useGravity = true;
  SetAllEnabled<BoxCollider>(ghost, true);
  SetParticles(GetScene().GetPrefs().GetInt(std::string(keys::kQualityLevel)) >= kRichLevel);
}

// Being a toggle, the flag is right only if each crossing makes exactly one call; ResetPosition
// brings it back to false. It selects both the view radius and the checkpoint range.
void EnemyManager::SetExterior() { exterior = !exterior; }

void EnemyManager::Describe(ClassBuilder<EnemyManager>& b) {
  b.Operation("CollectIdleCheckpoints", &EnemyManager::CollectIdleCheckpoints)
      .Operation("SetChasingDistance", &EnemyManager::SetChasingDistance)
      .Operation("FindVisibleTargets", &EnemyManager::FindVisibleTargets)
      .Operation("TriggerDoor", &EnemyManager::TriggerDoor)
      .Operation("FreezeEnemy", &EnemyManager::FreezeEnemy)
      .Operation("UnFreezeEnemy", &EnemyManager::UnFreezeEnemy)
      .Operation("Pause", &EnemyManager::Pause)
      .Operation("Resume", &EnemyManager::Resume)
      .Operation("ResetPosition", &EnemyManager::ResetPosition)
      .Operation("SetDestinationFirstFloor", &EnemyManager::SetDestinationFirstFloor)
      .Operation("HideEnemy", &EnemyManager::HideEnemy)
      .Operation("UnHideEnemy", &EnemyManager::UnHideEnemy)
      .Operation("SetExterior", &EnemyManager::SetExterior);
  // Run-time state, shown by the scene dump.
  b.Field("navAgent", &EnemyManager::navAgent)
      .Field("viewRadius", &EnemyManager::viewRadius)
      .Field("viewAngle", &EnemyManager::viewAngle)
      .Field("targetMask", &EnemyManager::targetMask)
      .Field("obstaclesMask", &EnemyManager::obstaclesMask)
      .Field("distanceGameOver", &EnemyManager::distanceGameOver)
      .Field("timeCheckVisible", &EnemyManager::timeCheckVisible)
      .Field("initTimeCheckVisible", &EnemyManager::initTimeCheckVisible)
      .Field("timeCheckIdle", &EnemyManager::timeCheckIdle)
      .Field("initTimeCheckIdle", &EnemyManager::initTimeCheckIdle)
      .Field("isChasing", &EnemyManager::isChasing)
      .Field("isGameOover", &EnemyManager::isGameOover)
      .Field("waitingForIdle", &EnemyManager::waitingForIdle)
      .Field("idleCheckpointsList", &EnemyManager::idleCheckpointsList)
      .Field("doorNamesList", &EnemyManager::doorNamesList)
      .Field("playerM", &EnemyManager::playerM)
      .Field("initTimeChasing", &EnemyManager::initTimeChasing)
      .Field("timeChasing", &EnemyManager::timeChasing)
      .Field("startPos", &EnemyManager::startPos)
      .Field("playerCrouched", &EnemyManager::playerCrouched)
      .Field("enemyoffsetY", &EnemyManager::enemyoffsetY)
      .Field("chasingDistance", &EnemyManager::chasingDistance)
      .Field("exterior", &EnemyManager::exterior)
      .Field("enemyFreezed", &EnemyManager::enemyFreezed)
      .Field("initEnemyFreezeTime", &EnemyManager::initEnemyFreezeTime)
      .Field("enemyFreezeTime", &EnemyManager::enemyFreezeTime)
      .Field("trapTrigeredNo", &EnemyManager::trapTrigeredNo)
      .Field("lastEnemyPos", &EnemyManager::lastEnemyPos)
      .Field("initTimeEnemyStuck", &EnemyManager::initTimeEnemyStuck)
      .Field("timeEnemyStuck", &EnemyManager::timeEnemyStuck);
}

}  // namespace nl::game
