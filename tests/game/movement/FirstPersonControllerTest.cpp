/*
 * Plays the first-person controller through fingers, keys and a gamepad stick, then reads the
 * results from its fields, the player's body, the capsule and the camera. Most tests boot a level,
 * call StartPlaying and let the capsule settle with Land before giving input. That order matters:
 * until play starts the player neither falls nor answers to touch, and a capsule still in the air
 * would blur the speed and contact checks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Camera.h"
#include "engine/audio/AudioListener.h"
#include "tests/game/movement/MovementFixture.h"

namespace nl::test {
namespace {

class FirstPersonControllerTest : public MovementFixture {
 protected:
  static float Horizontal(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
  // Lets the player settle on the floor.
  void Land() { Frames(20); }
};

TEST_F(FirstPersonControllerTest, AfterTheFirstFrameTheCameraIsOffAndNothingMovesOrLooks) {
  struct Case {
    const char* level;
    Vec3 air;    // a point above the floor
    float rest;  // the height the player comes to rest at
  };
  for (Case c : {Case{kRoom, {0, 3, 0}, 0.92f}, Case{kHouse, {-5.6f, 4.0f, 3.6f}, 3.22f}}) {
    SCOPED_TRACE(c.level);
    Boot(c.level);
    Obj("Player").GetTransform().SetPosition(c.air);
    const Quat facing = Body().Rotation();
    Frames(1);
    auto& fpc = Fpc();
    EXPECT_FALSE(fpc.enableCamera);
    EXPECT_FALSE(Get<Camera>("PlayerCamera").Enabled());
    EXPECT_FALSE(Get<BloomEffect>("PlayerCamera").Enabled());
    EXPECT_FALSE(Get<AudioListener>("PlayerCamera").Enabled());

    // Both inputs are live: the first finger sits 140 pixels above the pad's centre, in the
    // forward zone, and the second drags across the view. An unmoved body therefore shows that
    // they are ignored.
    Touch().Down(0, fpc.control->controllerCenter + Vec2{0, 140});
    Touch().Down(1, {800, 400});
    Frames(1);
    Touch().Move(1, {900, 450});
    Seconds(1);
    EXPECT_EQ(Body().Position(), c.air);  // no gravity either
    EXPECT_EQ(Body().Rotation(), facing);
    // The fingers are lifted before play starts, or the first would walk the player away while it
    // should only drop to its rest height.
    Touch().Up(0);
    Touch().Up(1);
    Frames(1);

    // Play (on the room: the camera alone) brings back the camera and the physics step.
    StartPlaying();
    EXPECT_TRUE(Get<Camera>("PlayerCamera").Enabled());
    Seconds(2);
    EXPECT_NEAR(Body().Position().y, c.rest, 0.05f);
    EXPECT_TRUE(Capsule().IsGrounded());
  }
}

TEST_F(FirstPersonControllerTest, EnablingTheCameraLeavesBloomAndTheEarToTheRun) {
  BootRoom();
  Frames(1);
  Fpc().EnableCamera();
  EXPECT_TRUE(Get<Camera>("PlayerCamera").Enabled());
  EXPECT_FALSE(Get<BloomEffect>("PlayerCamera").Enabled());
  EXPECT_FALSE(Get<AudioListener>("PlayerCamera").Enabled());
}

TEST_F(FirstPersonControllerTest, AFingerOnTheForwardZoneWalksAt2Point2WithFootstepsAndHeadBob) {
  BootRoom(7);
  Obj("Player").GetTransform().SetPosition({6, 0.92f, 0});  // a clear lane
  StartPlaying();
  Land();
  auto& fpc = Fpc();
  auto& source = GetTagged<AudioSource>("Player");
  const std::set<std::string> clips{"footstep_wood1", "footstep_wood2", "footstep_wood3", "footstep_wood4"};

  // The pad's centre is at y 170, so this finger is 150 pixels above it, on the top edge, which
  // still reads as full forward, 1.
  Touch().Down(0, {150, 320});
  std::vector<std::string> steps;
  float nextStep = fpc.m_NextStep;
  float lowest = 10, highest = -10;
  Vec3 start = Body().Position();
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    if (fpc.m_NextStep != nextStep) {
      nextStep = fpc.m_NextStep;
      steps.push_back(source.Clip());
      EXPECT_EQ(fpc.m_FootstepSounds[0].name, source.Clip()) << "the clip just played waits in slot 0";
      EXPECT_TRUE(source.IsPlaying());
    }
    // The first 30 frames are left out, so the change from standing to walking does not widen the
    // measured bob.
    if (i >= 30) {
      lowest = std::min(lowest, Cam().LocalPosition().y);
      highest = std::max(highest, Cam().LocalPosition().y);
      EXPECT_EQ(Cam().LocalPosition().z, 0.0f);
    }
  }
  const float seconds = 180 * kFrame;
  Vec3 moved = Body().Position() - start;
  EXPECT_NEAR(moved.x, 0, 1e-3f);
  EXPECT_NEAR(moved.z / seconds, 2.2f, 0.06f);  // the first step starts from rest
  EXPECT_NEAR(Horizontal(Capsule().Velocity()), 2.2f, 1e-3f);
  EXPECT_NEAR(Body().Position().y, start.y, 0.01f);

  // Step cycle: (|v| + speed) per second over an interval of 2.2 gives two steps a second, the first
  // at once; the same clip never sounds twice in a row.
  EXPECT_GE(steps.size(), 5u);
  // Two steps a second over the 180 frames make about six; one either way allows for where the
  // cycle starts and ends.
  EXPECT_LE(steps.size(), 7u);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_TRUE(clips.count(steps[i])) << steps[i];
    if (i) {
      EXPECT_NE(steps[i], steps[i - 1]);
    }
  }
  EXPECT_GT(highest - lowest, 0.05f) << "the camera bobs while walking";

  // Standing still puts the camera back at its first-frame height.
  Touch().Up(0);
  Frames(10);
  EXPECT_NEAR(Cam().LocalPosition().y, 0.7f, 1e-5f);
}

TEST_F(FirstPersonControllerTest, InputLongerThanOneIsNormalised) {
  struct Case {
    Vec2 finger;
    Vec2 input;
  };
  // h is about 0.698. In the top right corner the raw input (0.698, 1) has length n = 1.22 and is
  // scaled to about (0.57, 0.82). On the centre line (0.698, 0.25) has length 0.74, below 1, and
  // stays as it is.
  const float h = 0.6f * 149.5f / 150 + 0.1f;  // just inside the right edge: about 0.7
  const float n = std::sqrt(h * h + 1);
  const Case cases[] = {{{149.5f, 150}, {h / n, 1 / n}}, {{149.5f, 0}, {h, 0.25f}}};  // from the pad's centre
  for (const char* level : {kRoom, kHouse}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(level);
      Boot(level);
      StartPlaying();
      Land();
      Touch().Down(0, Pad().controllerCenter + c.finger);
      Frames(3);
      EXPECT_NEAR(Fpc().m_Input.x, c.input.x, 1e-5f);
      EXPECT_NEAR(Fpc().m_Input.y, c.input.y, 1e-5f);
    }
  }
  EXPECT_NEAR(h / n, 0.57f, 0.01f);
}

TEST_F(FirstPersonControllerTest, WithMovementOffThePlayerStillFallsAndLooksAndTheKnobRests) {
  BootRoom();
  Obj("Player").GetTransform().SetPosition({0, 3, 0});
  StartPlaying();
  Fpc().DisableMovement();
  // This finger stays down to the end: it must move neither player nor knob while movement is off,
  // and the knob must jump to it afterwards without a new touch.
  Touch().Down(0, {150, 300});
  Touch().Down(1, {800, 400});
  Frames(1);
  Touch().Move(1, {860, 400});
  Seconds(2);
  EXPECT_NEAR(Body().Position().x, 0, 1e-4f);
  EXPECT_NEAR(Body().Position().z, 0, 1e-4f);
  EXPECT_NEAR(Body().Position().y, 0.92f, 0.05f);
  EXPECT_GT(YawOf(Body().Rotation()), 1.0f);
  EXPECT_EQ(Knob(), (Vec2{150, 170}));

  Fpc().EnableMovement();
  Frames(3);
  EXPECT_EQ(Knob(), (Vec2{150, 300}));
}

TEST_F(FirstPersonControllerTest, SteppingOffAnEdgeStartsTheFallFromRest) {
  BootRoom();
  // The start is one unit above the 0.92 the player rests at on the room's floor, and the 90
  // degree turn makes forward point along +x, towards the edge.
  Obj("Player").GetTransform().SetPosition({12, 1.92f, 0});
  Obj("Player").GetTransform().SetRotation(Quat::FromEuler(0, 90, 0));
  StartPlaying();
  Land();
  ASSERT_TRUE(Capsule().IsGrounded());
  Touch().Down(0, {150, 320});
  auto& fpc = Fpc();
  int frames = 0;
  while (Capsule().IsGrounded() && frames++ < 300) Frames(1);
  ASSERT_FALSE(Capsule().IsGrounded());
  EXPECT_EQ(fpc.m_MoveDir.y, 0.0f);
  EXPECT_FALSE(fpc.m_PreviouslyGrounded);

  // Then gravity accumulates from zero, one physics step at a time.
  do Frames(1);
  while (GetRuntime().Loop().PhysicsStepsLastFrame() == 0);
  const float g = GetScene().Get<PhysicsWorld>()->Gravity().y;
  // A frame can run no physics step or several, so the loop waits for one that has some and the
  // expected speed scales with their count: one step of 0.02 s gives 2% of gravity times the
  // multiplier, two give 4%.
  EXPECT_NEAR(fpc.m_MoveDir.y, g * fpc.m_GravityMultiplier * 0.02f * GetRuntime().Loop().PhysicsStepsLastFrame(), 1e-4f);
}

TEST_F(FirstPersonControllerTest, CrouchHeightStaysWithoutHeadBobAndGoesBackWithIt) {
  BootRoom();
  StartPlaying();
  Land();
  auto& fpc = Fpc();
  // With the bob on, a standing player's camera is put back to 0.7 within a few frames, so the
  // crouch height holds only while the bob is off.
  fpc.m_UseHeadBob = false;
  fpc.SetCamPositionHeight(0.3f);
  Frames(10);
  EXPECT_FLOAT_EQ(Cam().LocalPosition().y, 0.3f);
  fpc.m_UseHeadBob = true;
  Frames(3);
  EXPECT_NEAR(Cam().LocalPosition().y, 0.7f, 1e-5f);
}

TEST_F(FirstPersonControllerTest, WalkingPushesALooseCrateButNeverAKinematicOne) {
  struct Case {
    const char* crate;
    float x;
    bool pushed;
  };
  for (Case c : {Case{"Crate", 0, true}, Case{"KinematicCrate", -6, false}}) {
    SCOPED_TRACE(c.crate);
    BootRoom();
    Obj("Player").GetTransform().SetPosition({c.x, 0.92f, 0});
    StartPlaying();
    Land();
    Touch().Down(0, {150, 320});
    // At 2.2 a second, four seconds would cover 8.8 units, so there is time to reach a crate at z
    // 6 and keep pushing.
    Seconds(4);
    float z = Obj(c.crate).GetTransform().Position().z;
    if (c.pushed) EXPECT_GT(z, 6.3f);
    else EXPECT_FLOAT_EQ(z, 6.0f);
  }
}

TEST_F(FirstPersonControllerTest, AContactRightAfterAMoveOnTheFloorOnlyDoesNotPush) {
  BootRoom();
  StartPlaying();
  Land();
  Touch().Down(0, {150, 320});
  Frames(10);  // the capsule has a velocity now
  auto& fpc = Fpc();
  Rigidbody& crate = Get<Rigidbody>("Crate");
  ControllerColliderHit hit;
  hit.controller = &Capsule();
  hit.rigidbody = &crate;
  hit.object = &Obj("Crate");
  hit.point = {0, 0.5f, 5.5f};

  // The floor-only contact has to come first, while the crate is still at rest, because the second
  // call gives it a velocity. The added side flag is all that differs between the calls.
  fpc.m_CollisionFlags = kCollisionBelow;
  fpc.OnControllerColliderHit(hit);
  EXPECT_LT(crate.Velocity().Length(), 1e-4f);
  fpc.m_CollisionFlags = kCollisionBelow | kCollisionSides;
  fpc.OnControllerColliderHit(hit);
  EXPECT_GT(crate.Velocity().z, 0.0f);
}

TEST_F(FirstPersonControllerTest, KeyboardAndGamepadWalkThroughTheVirtualPadFinger) {
  struct Case {
    const char* how;
    bool stick;
    Vec2 dir;
    Key key;
    Vec2 input;
  };
  // The D finger lands 135 pixels right of the centre: 0.6 * 135 / 150 + 0.1 = 0.64.
  const Case cases[] = {
      {"W", false, {}, Key::Up, {0, 1}},
      // A sideways key strafes without creeping forward: its finger sits just below the centre line.
      {"D", false, {}, Key::Right, {0.6f * 135 / 150 + 0.1f, -0.0001f}},
      {"left stick forward", true, {0, 1}, Key::Up, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    BootRoom();
    StartPlaying();
    Land();
    if (c.stick) Touch().PadStick(c.dir);
    else Touch().KeyDown(c.key);
    Frames(30);
    EXPECT_NEAR(Fpc().m_Input.x, c.input.x, 1e-4f);
    EXPECT_NEAR(Fpc().m_Input.y, c.input.y, 1e-4f);
    EXPECT_GT(Horizontal(Capsule().Velocity()), 0.5f);
  }
}

TEST_F(FirstPersonControllerTest, SetRotationFacesTheBodyAndLevelsTheCamera) {
  BootRoom();
  StartPlaying();
  Touch().Down(0, {800, 400});
  Frames(1);
  Touch().Move(0, {800, 480});  // look up a little first
  Frames(1);
  Touch().Up(0);
  // Without this tilt the level camera checked below would prove nothing.
  ASSERT_GT(PitchOf(Cam().LocalRotation()), 1.0f);

  Fpc().SetRotation(Quat::FromEuler(0, 90, 0));
  // The frames give a look angle left over from the drag the chance to show up again.
  Frames(2);
  EXPECT_NEAR(YawOf(Body().Rotation()), 90, 1e-3f);
  EXPECT_NEAR(PitchOf(Cam().Rotation()), 0, 1e-3f);
  EXPECT_NEAR(YawOf(Cam().Rotation()), 90, 1e-3f);

  // No frame runs after ResetCamera, so its effect must be immediate: the camera's world yaw goes
  // from 90 to 0 and its pitch stays level.
  Fpc().ResetCamera();
  EXPECT_NEAR(PitchOf(Cam().Rotation()), 0, 1e-3f);
  EXPECT_NEAR(YawOf(Cam().Rotation()), 0, 1e-3f);
}

}  // namespace
}  // namespace nl::test
