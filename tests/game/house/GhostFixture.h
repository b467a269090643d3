// Shared by the ghost, door and end-of-run scenario tests: a launch with chosen stored settings on a
// level (the small test house or the real one), Play, and short lookups of the ghost, the player, the
// doors and the sounds they assert on.
#pragma once

#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/house/Door.h"
#include "game/house/EnemyManager.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GameplayControls.h"
#include "tests/support/GameFixture.h"

namespace nl::test {

// Two rooms split by a wall at x = 0 with door 5 in it, a screen on "NotInteractWithPlayer" in the
// east room, a platform upstairs, the patrol checkpoints and every screen a run ends on.
inline const char* kGhostLevel = "tests/fixtures/game/house/ghost.json";

class GhostFixture : public GameFixture {
 protected:
  // Boots `level` with the given difficulty stored, after an earlier launch that calibrated the quality.
  void Launch(int difficulty, const char* level = kGhostLevel, int quality = 3,
              const std::function<void(Prefs&)>& more = {}) {
    std::filesystem::create_directories(PrefsDir());
    Prefs p;
    p.Open((std::filesystem::path(PrefsDir()) / "prefs.json").string());
    p.SetInt("orvik_QualityTested", 1);
    p.SetInt("orvik_firstTime", 1);  // not the first launch: the stored language stands
    p.SetInt("orvik_qsLevel", quality);
    p.SetInt("orvik_difficulty", difficulty);
    if (more) more(p);
    p.Save();
    Boot(level);
    Frames(2);
  }
  void Play() {
    Controls().OnPlayClick();
    Frames(1);
  }

  game::EnemyManager& Ghost() { return Get<game::EnemyManager>("Enemy"); }
  NavMeshAgent& Agent() { return Get<NavMeshAgent>("Enemy"); }
  Vec3 GhostPos() { return Obj("Enemy").GetTransform().Position(); }
  game::PlayerManager& Player() { return GetTagged<game::PlayerManager>("Player"); }
  game::GameplayControls& Controls() { return Get<game::GameplayControls>("Internal"); }
  game::Door& DoorOf(const std::string& leaf) { return Get<game::Door>(leaf); }
  AudioSource& Sound(const std::string& name) { return Get<AudioSource>("Player/Garsai/" + name); }

  // Puts the player somewhere at once, for the next physics step and vision check to see.
  void PlacePlayer(const Vec3& p) { Obj("Player").GetTransform().SetPosition(p); }
  // The ghost stands at `p` facing `yawDegrees`, without a path.
  void PlaceGhost(const Vec3& p, float yawDegrees = 0) {
    Agent().ResetPath();
    Agent().Warp(p);
    Obj("Enemy").GetTransform().SetRotation(Quat::FromEuler(0, yawDegrees, 0));
  }
  // Runs frames until `done` holds or `seconds` pass; true when it held.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  float Now() { return GetScene().GetClock().Now(); }

  // The ghost looks for the player in the next frame instead of at its next interval.
  void LookNow() {
    Ghost().initTimeCheckVisible = Now() - 100;
    Frames(1);
  }
  // A ghost at `ghost` that faces `player` and has just seen the player standing there.
  void StartChase(const Vec3& ghost, const Vec3& player) {
    const Vec3 to = player - ghost;
    PlaceGhost(ghost, std::atan2(to.x, to.z) * 180.0f / 3.14159265f);
    PlacePlayer(player);
    LookNow();
    ASSERT_TRUE(Ghost().isChasing);
  }
  // The checkpoint index whose point the agent is heading for (compared on the floor plan), or -1.
  int DestinationCheckpoint() {
    const Vec3 d = Agent().Destination();
    auto& list = Ghost().idleCheckpointsList;
    for (size_t i = 0; i < list.size(); ++i)
      if (std::hypot(list[i].x - d.x, list[i].z - d.z) < 0.3f) return static_cast<int>(i);
    return -1;
  }
  int CheckpointIndex(const std::string& name) {
    auto& names = Ghost().doorNamesList;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  }
  static float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

}  // namespace nl::test
