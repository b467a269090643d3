// Long patrols of the ghost through the house at every difficulty: no frame moves it faster than its
// walking speed allows (no snaps across the mesh), and nothing in the house moves before Play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/house/GhostFixture.h"

namespace nl::test {
namespace {

const char* const kHouse = "assets/levels/house.json";

class GhostWalk : public GhostFixture {};

TEST_F(GhostWalk, TwentyMinutesOfPatrolNeverMoveItFasterThanItsSpeed) {
  for (int difficulty : {1, 2, 3}) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    Launch(difficulty, kHouse);
    Play();
    Player().playerHidden = true;
    Vec3 last = GhostPos();
    float lastSpeed = Agent().speed;
    float worst = 0;
    int snaps = 0;
    const int frames = static_cast<int>(20 * 60 / kFrame);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      const Vec3 now = GhostPos();
      const float allowed = 1.25f * std::max(lastSpeed, Agent().speed) * kFrame;
      // Along the floor: stairs lift and lower it by their steps' height on top.
      const float step = FlatDistance(now, last);
      worst = std::max(worst, step / (std::max(lastSpeed, Agent().speed) * kFrame));
      if (step > allowed && snaps++ < 5) {
        ADD_FAILURE() << "frame " << i << ": moved " << step << " m from (" << last.x << ", " << last.y << ", "
                      << last.z << ") to (" << now.x << ", " << now.y << ", " << now.z << ")";
      }
      last = now;
      lastSpeed = Agent().speed;
    }
    EXPECT_EQ(snaps, 0) << "worst frame: " << worst << " x speed";
  }
}

TEST_F(GhostWalk, NoDoorMovesBeforePlay) {
  // On the menu the ghost stands at its start and the house waits: no door opens by itself, with or
  // without a ghost, on a calibrated launch and on the very first one (behind the loading screen).
  struct Case {
    int difficulty;
    bool firstLaunch;
  };
  for (Case c : {Case{0, false}, Case{3, false}, Case{2, true}}) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + (c.firstLaunch ? ", first launch" : ""));
    if (c.firstLaunch) Boot(kHouse);
    else Launch(c.difficulty, kHouse);
    // The Door sits on the part that moves: a door's leaf, a drawer, a hatch.
    struct Pose {
      game::Door* door;
      Transform* leaf;
      Vec3 position;
      Quat rotation;
    };
    std::vector<Pose> poses;
    GetScene().ForEachDepthFirst([&](SceneObject& o) {
      if (auto* d = o.GetComponent<game::Door>()) {
        Transform& leaf = o.GetTransform();
        poses.push_back({d, &leaf, leaf.LocalPosition(), leaf.LocalRotation()});
      }
    });
    ASSERT_GT(poses.size(), 25u);
    Seconds(8);
    for (const Pose& p : poses) {
      const Quat q = p.leaf->LocalRotation();
      const float dot = q.x * p.rotation.x + q.y * p.rotation.y + q.z * p.rotation.z + q.w * p.rotation.w;
      EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << p.leaf->Owner().Path() << " turned";
      EXPECT_LT(Distance(p.leaf->LocalPosition(), p.position), 1e-4f) << p.leaf->Owner().Path() << " slid";
      EXPECT_FALSE(p.door->doorState) << p.door->Object().Path() << " opened";
    }
  }
}

}  // namespace
}  // namespace nl::test
