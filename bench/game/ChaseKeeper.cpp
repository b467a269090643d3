/*
 * Keeps a ghost chasing the player for as long as a benchmark needs it. Begin starts a run and
 * provokes the chase; Keep is then called repeatedly and mends whatever ended or threatens it.
 * Both rely on SpotNearGhost to choose a place and PlacePlayer to move the player there. The ghost
 * and player pointers and the feet-to-body height found by StartRun are what the other steps work
 * from, so it must succeed first.
 */
#include "bench/game/ChaseKeeper.h"

#include <cmath>

#include "bench/game/GameSession.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/house/EnemyManager.h"
#include "game/run/PlayerManager.h"

namespace nl::bench {

namespace {

constexpr float kEye = 1.8f;          // metres above the ghost's feet, where it looks from
constexpr float kTooClose = 3.0f;     // metres: nearer than this the player is moved away
constexpr float kSameStorey = 1.0f;   // metres of height between the ghost's feet and a spot
constexpr int kDirections = 12;

}  // namespace

bool ChaseKeeper::Chasing() const { return ghost_ && ghost_->isChasing && !ghost_->isGameOover; }

std::optional<std::string> ChaseKeeper::Begin() {
  if (auto error = StartRun()) return error;
  return StartChase();
}

// Also serves as the restart, so the ghost and the player are looked up afresh each time.
std::optional<std::string> ChaseKeeper::StartRun() {
  Scene& scene = session_.GetScene();
  if (auto error = session_.Play()) return error;
  session_.Frames(30);  // the fade, the player landing at the start, the ghost on its way
  SceneObject* enemy = scene.Find("Enemy");
  ghost_ = enemy ? enemy->GetComponent<game::EnemyManager>() : nullptr;
  if (!ghost_) return std::string("the level has no \"Enemy\" with an EnemyManager");
  player_ = scene.FindWithTag("Player");
  if (!player_) return std::string("the level has no object tagged \"Player\"");
  NavMesh* nav = scene.Get<NavMesh>();
  if (!nav || !nav->IsBuilt()) return std::string("the level has no navigation mesh");
  const Vec3 body = player_->GetTransform().Position();
  // Body at 1.1 over floor at 0.1 gives 1.0; a gap outside 0.2 to 2.5 m keeps the earlier value.
  if (auto floor = nav->SamplePosition(body, 3.0f); floor && body.y - floor->y > 0.2f && body.y - floor->y < 2.5f)
    feetToBody_ = body.y - floor->y;
  if (Input* input = scene.Get<Input>()) input->Scripted().KeyDown(Key::Up);
  return std::nullopt;
}

// Each attempt gets a differently turned set of directions, because SpotNearGhost advances spin_
// on every call.
std::optional<std::string> ChaseKeeper::StartChase() {
  for (int attempt = 0; attempt < kDirections; ++attempt) {
    std::optional<Vec3> spot = SpotNearGhost(4, 10, true);
    if (!spot) break;
    PlacePlayer(*spot);
    session_.Frames(1);  // the capsule moves to its new place in the physics step
    // The ghost's own look, a little before its timer would have asked for it.
    if (auto error = session_.Invoke("Enemy", "EnemyManager", "FindVisibleTargets")) return error;
    if (Chasing()) return std::nullopt;
  }
  return std::string("no spot in the ghost's sight made it chase");
}

// Mends one thing per call, the gravest first: a finished run, then a lost chase, then a ghost
// about to catch the player.
void ChaseKeeper::Keep() {
  game::PlayerManager* player = player_ ? player_->GetComponent<game::PlayerManager>() : nullptr;
  if (!ghost_ || !player || player->isGameOver || ghost_->isGameOover) {
    ++restarts_;
    // An empty optional means success, so the chase is tried only once a run has started.
    if (!StartRun()) StartChase();
    return;
  }
  if (!ghost_->isChasing) {
    ++restarts_;
    StartChase();
    return;
  }
  const Vec3 ghostFeet = ghost_->GetTransform().Position();
  // Measured from the ghost's feet to the player's body: with a body height of 1.0 on level floor,
  // this trips at about 2.83 m apart.
  if (Distance(ghostFeet, player_->GetTransform().Position()) < kTooClose)
    if (std::optional<Vec3> spot = SpotNearGhost(6, 10, false)) {
      PlacePlayer(*spot);
      ++escapes_;
    }
}

// Tries rings from the farthest inwards: 4 to 10 m gives 10, 8.5, 7, 5.5 and 4, so up to 60
// candidates. Needs ghost_ set.
std::optional<Vec3> ChaseKeeper::SpotNearGhost(float minDistance, float maxDistance, bool inSight) {
  Scene& scene = session_.GetScene();
  NavMesh* nav = scene.Get<NavMesh>();
  PhysicsWorld* physics = scene.Get<PhysicsWorld>();
  if (!nav || !physics) return std::nullopt;
  const Vec3 ghostFeet = ghost_->GetTransform().Position();
  const Vec3 eye = ghostFeet + Vec3{0, kEye, 0};
  // Directions lie 0.52 rad apart, so a 0.83 turn puts the next call's between the previous ones.
  const float turn = static_cast<float>(spin_++) * 0.83f;  // radians, an irrational-ish step
  for (float r = maxDistance; r >= minDistance; r -= 1.5f)
    for (int k = 0; k < kDirections; ++k) {
      const float a = turn + static_cast<float>(k) * 6.2831853f / kDirections;
      std::optional<Vec3> spot =
          nav->SamplePosition(ghostFeet + Vec3{r * std::cos(a), 0, r * std::sin(a)}, 1.0f);
      if (!spot || std::fabs(spot->y - ghostFeet.y) > kSameStorey) continue;
      // Sampling may have shifted the point, so its real distance is checked again.
      const float d = Distance(*spot, ghostFeet);
      if (d < minDistance || d > maxDistance) continue;
      if (inSight) {
        const Vec3 head = *spot + Vec3{0, feetToBody_, 0};
        const Vec3 to = head - eye;
        // The ray ends at the player's body, so a hit means something on the mask stands between.
        if (physics->Raycast(eye, to.Normalized(), to.Length(), ghost_->obstaclesMask)) continue;
      }
      NavMeshPath path;
      // A partial path would leave the ghost stuck short of the player.
      if (!nav->CalculatePath(ghostFeet, *spot, path) || path.status != NavMeshPath::Status::Complete) continue;
      return spot;
    }
  return std::nullopt;
}

void ChaseKeeper::PlacePlayer(const Vec3& feet) {
  player_->GetTransform().SetPosition(feet + Vec3{0, feetToBody_ + 0.05f, 0});
}

}  // namespace nl::bench
