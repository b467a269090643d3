// Postures and hiding places on the house: crouching by the button and the keys, lying in each kind of
// hiding place with its capsule, position and turn, getting up where one went in, a chase ended by hiding.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CharacterController.h"
#include "tests/game/run/HouseScenario.h"

namespace nl::test {
namespace {

using game::PlayerManager;

// These cases load the house, start a run through HouseScenario and check how crouching and hiding
// change the player's flags, capsule, camera and position. Each one stands the player in the open
// or steps into a zone, then acts by key, by tap or by calling the button's handler directly. Keys
// and taps run frames in which physics can move the player, so the exact position checks read the
// result of a direct call before the next frame.
float Yaw(const Quat& q) { return q.ToEuler().y; }
// The remainder folds the difference into -180 to 180 before the sign is dropped, so 359 and 1 are
// 2 degrees apart, not 358.
float AngleGap(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

class Hiding : public HouseScenario {
 protected:
  CharacterController& Capsule() { return GetTagged<CharacterController>("Player"); }
  float CameraHeight() { return Eye().LocalPosition().y; }
};

TEST_F(Hiding, CrouchingByKeyOrButtonAndStandingUpHigher) {
  Launch(2);
  StandInTheOpen();
  Press(Key::Crouch);
  EXPECT_FALSE(Player().standing);
  EXPECT_TRUE(Ghost().playerCrouched);
  EXPECT_FLOAT_EQ(Capsule().height, 0.2f);
  EXPECT_FLOAT_EQ(Fps().m_WalkSpeed, 1.0f);
  EXPECT_FALSE(Fps().m_UseHeadBob);
  EXPECT_FLOAT_EQ(CameraHeight(), 0.4f);

  const Vec3 before = Obj("Player").GetTransform().Position();
  Get<game::GameplayControls>("Internal").OnClickCrouch();  // what the button calls, within one frame
  const Vec3 after = Obj("Player").GetTransform().Position();
  EXPECT_NEAR(after.y - before.y, 0.6f, 1e-4f);
  EXPECT_NEAR(after.x, before.x, 1e-5f);
  EXPECT_TRUE(Player().standing);
  EXPECT_FALSE(Ghost().playerCrouched);
  EXPECT_FLOAT_EQ(Capsule().height, 1.6f);
  EXPECT_FLOAT_EQ(Capsule().radius, 0.22f);
  EXPECT_FLOAT_EQ(Fps().m_WalkSpeed, 2.2f);
  EXPECT_TRUE(Fps().m_UseHeadBob);

  // Button and key toggle one shared state: the tap crouches, and the key then stands the same
  // player up.
  Tap("ButtonCrouch");
  EXPECT_FALSE(Player().standing);
  Press(Key::Crouch);
  EXPECT_TRUE(Player().standing);
}

// Each kind of place: the capsule while lying, where the player is put and which way they face.
TEST_F(Hiding, EachHidingPlaceHasItsCapsulePositionAndTurn) {
  // The offset dy is measured from the zone's own height and turn is added to the zone's yaw, in
  // degrees. With dy -0.8 the player ends 0.8 below the zone's origin.
  struct Case { const char* zone; int item; float capsule, radius, dy, turn; };
  const Case cases[] = {
      {"LovaZona1", 5, 0.1f, 0.1f, -0.8f, -180}, {"StalasZona1", 5, 0.1f, 0.1f, -0.8f, -180},
      {"VoniaZona1", 6, 1.6f, 0.22f, 0.5f, -90}, {"SpintaZona1", 2, 1.6f, 0.22f, 0.5f, -180},
  };
  Launch(1);
  // One launch serves all the places, so every pass has to end with the player up again before the
  // next StepInto.
  for (const Case& c : cases) {
    SceneObject& zone = Obj(c.zone);
    StepInto(zone);
    // A fatal assertion inside StepInto only leaves that helper, so these two stop the test when
    // the zone was not really entered.
    ASSERT_TRUE(Shown("ButtonHide")) << c.zone;
    ASSERT_EQ(Player().actualItem, c.item) << c.zone;
    const Vec3 entry = Obj("Player").GetTransform().Position();
    const float entryYaw = Yaw(Obj("Player").GetTransform().Rotation());

    // Called directly so that the pose is read before any frame runs, which allows a tolerance of
    // 1e-4. After the tap below, which runs frames, 0.02 is allowed.
    Get<game::GameplayControls>("Internal").OnClickHide();
    const Vec3 z = zone.GetTransform().Position();
    const Vec3 at = Obj("Player").GetTransform().Position();
    EXPECT_TRUE(Player().guli) << c.zone;
    EXPECT_TRUE(Player().playerHidden) << c.zone;
    EXPECT_NEAR(at.x, z.x, 1e-4f) << c.zone;
    EXPECT_NEAR(at.z, z.z, 1e-4f) << c.zone;
    EXPECT_NEAR(at.y, z.y + c.dy, 1e-4f) << c.zone;
    EXPECT_LT(AngleGap(Yaw(Obj("Player").GetTransform().Rotation()), zone.GetTransform().EulerAngles().y + c.turn),
              0.05f) << c.zone;
    EXPECT_FLOAT_EQ(Capsule().height, c.capsule) << c.zone;
    EXPECT_FLOAT_EQ(Capsule().radius, c.radius) << c.zone;
    EXPECT_FALSE(Shown("ButtonCrouch")) << c.zone;
    EXPECT_FALSE(Fps().movementEnabled) << c.zone;
    Frames(3);
    EXPECT_FALSE(TextShown("TextOpenClose")) << "no prompts while lying";

    Tap("ButtonHide");  // getting up: where and as the player went in
    EXPECT_FALSE(Player().guli) << c.zone;
    EXPECT_FALSE(Player().playerHidden) << c.zone;
    const Vec3 back = Obj("Player").GetTransform().Position();
    EXPECT_NEAR(back.x, entry.x, 0.02f) << c.zone;
    EXPECT_NEAR(back.z, entry.z, 0.02f) << c.zone;
    EXPECT_LT(AngleGap(Yaw(Obj("Player").GetTransform().Rotation()), entryYaw), 0.5f) << c.zone;
    EXPECT_TRUE(Shown("ButtonCrouch")) << c.zone;
    EXPECT_FLOAT_EQ(Capsule().height, 1.6f) << c.zone;
  }
}

TEST_F(Hiding, ACrouchingPlayerComesOutOfTheWardrobeStandingHigher) {
  Launch(1);
  SceneObject& zone = Obj("SpintaZona1");
  StepInto(zone);
  Press(Key::Crouch);
  ASSERT_FALSE(Player().standing);
  const Vec3 crouched = Obj("Player").GetTransform().Position();
  Press(Key::Action);  // only Hide shows here: the action key presses it
  ASSERT_TRUE(Player().guli);
  EXPECT_FLOAT_EQ(Capsule().height, 1.6f);
  // The stored return height is already the standing one, 0.6 above the crouched position, the
  // same rise as when standing up in the open.
  EXPECT_NEAR(Player().lastPlayerPos.y, crouched.y + 0.6f, 0.05f);
  Get<game::GameplayControls>("Internal").OnClickHide();
  EXPECT_TRUE(Player().standing);
  EXPECT_NEAR(Obj("Player").GetTransform().Position().y, Player().lastPlayerPos.y, 1e-4f);
  EXPECT_EQ(Player().GetLastPlayerPos().y, Player().lastPlayerPos.y);
}

TEST_F(Hiding, LyingDownEndsAChase) {
  Launch(3);
  StepInto(Obj("LovaZona1"));
  // Set by hand, so the case does not depend on the ghost finding the player first.
  Ghost().isChasing = true;
  Tap("ButtonHide");
  EXPECT_FALSE(Ghost().isChasing);
  EXPECT_TRUE(Player().playerHidden);
}

}  // namespace
}  // namespace nl::test
