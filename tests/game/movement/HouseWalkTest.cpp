// The player on the real house after Play: walking speed, footsteps and head bob on the pad, and walks
// on both floors by touch, keyboard and gamepad.
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/StoredKeys.h"
#include "tests/game/movement/MovementFixture.h"

namespace nl::test {
namespace {

class HouseWalkTest : public MovementFixture {
 protected:
  // Play at difficulty 0: no ghost comes to end the walk.
  void Play() {
    Boot(kHouse);
    GetScene().GetPrefs().SetInt(std::string(game::keys::kDifficulty), 0);
    StartPlaying();
    Frames(30);
    ASSERT_TRUE(Fpc().enableCamera);
  }
  // Walks until `arrived` or the time runs out; returns whether it arrived.
  bool WalkUntil(const std::function<bool(Vec3)>& arrived, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Frames(1);
      if (arrived(Body().Position())) return true;
    }
    return false;
  }
  void Face(float yaw) { Fpc().SetRotation(Quat::FromEuler(0, yaw, 0)); }
  static bool Upstairs(Vec3 p) { return p.y > 0.5f; }
};

TEST_F(HouseWalkTest, AFingerOnTheForwardZoneWalksAt2Point2WithFootstepsAndHeadBob) {
  Play();
  Body().SetPosition({-6, 3.22f, 0});  // the west end of the upper corridor, facing its length
  Face(90);
  auto& fpc = Fpc();
  auto& source = GetTagged<AudioSource>("Player");
  const Vec2 top{Pad().controllerCenter.x, Pad().arrowUpHeightMax - 5};
  Touch().Down(0, top);
  Frames(6);
  Vec3 start = Body().Position();
  float nextStep = fpc.m_NextStep, lowest = 10, highest = -10;
  std::set<std::string> played;
  const int frames = 72;
  for (int i = 0; i < frames; ++i) {
    Frames(1);
    if (fpc.m_NextStep != nextStep) {
      nextStep = fpc.m_NextStep;
      played.insert(source.Clip());
      EXPECT_TRUE(source.IsPlaying());
    }
    lowest = std::min(lowest, Cam().LocalPosition().y);
    highest = std::max(highest, Cam().LocalPosition().y);
  }
  Vec3 d = Body().Position() - start;
  EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z) / (frames * kFrame), 2.2f, 0.03f);
  EXPECT_GE(played.size(), 2u);
  EXPECT_GT(highest - lowest, 0.03f);
}

TEST_F(HouseWalkTest, ThePlayerWalksBothFloorsByTouchKeyboardAndGamepad) {
  Play();
  Get<BoxCollider>("Durys13").SetEnabled(false);  // the bedroom door stands open
  ASSERT_TRUE(Upstairs(Body().Position()));

  Face(148);
  Touch().Down(0, {Pad().controllerCenter.x, Pad().arrowUpHeightMax - 5});
  EXPECT_TRUE(WalkUntil([](Vec3 p) { return p.z < 0.0f; }, 6)) << "through the bedroom door by touch";
  Touch().Up(0);

  Face(90);
  Touch().KeyDown(Key::Up);
  EXPECT_TRUE(WalkUntil([](Vec3 p) { return p.x > 7.0f; }, 8)) << "east along the upper corridor by keyboard";
  Touch().KeyUp(Key::Up);

  Face(0);
  Touch().PadStick({0, 1});
  EXPECT_TRUE(WalkUntil([](Vec3 p) { return p.z > 1.0f; }, 3)) << "to the head of the stair by gamepad";
  Touch().PadStick({0, 0});
  EXPECT_TRUE(Upstairs(Body().Position()));

  // The ground floor corridor, from the foot of the stair westwards.
  Body().SetPosition({2.0f, -0.6f + 0.84f, 0.2f});
  Face(270);
  Frames(10);
  Touch().KeyDown(Key::Up);
  EXPECT_TRUE(WalkUntil([](Vec3 p) { return p.x < -6.0f; }, 6)) << "west along the ground floor corridor";
  Touch().KeyUp(Key::Up);
  EXPECT_FALSE(Upstairs(Body().Position()));
}

// Waits for the house or the capsule: going down, the capsule stops at x = 3.74 beside the upper slab's
// edge (x = 3.5), where its step lift raises its head into the edge's side. An edge at x <= 3.3, or a
// capsule that drops the lift when the lifted side move meets a wall above the step, lets it through.
TEST_F(HouseWalkTest, ThePlayerWalksDownTheMainStairAndBackUp) {
  Play();
  Body().SetPosition({7.0f, 3.22f, 1.0f});  // at the head of the stair
  Face(270);
  Frames(10);
  Touch().KeyDown(Key::Up);
  EXPECT_TRUE(WalkUntil([](Vec3 p) { return p.x < 2.0f && !Upstairs(p); }, 8)) << "down to the ground floor";
  Touch().KeyUp(Key::Up);

  Body().SetPosition({2.0f, -0.6f + 0.84f, 1.0f});  // at the foot of the stair
  Face(90);
  Frames(10);
  Touch().KeyDown(Key::Up);
  EXPECT_TRUE(WalkUntil([](Vec3 p) { return p.x > 6.6f && Upstairs(p); }, 8)) << "and back up";
  Touch().KeyUp(Key::Up);
}

}  // namespace
}  // namespace nl::test
