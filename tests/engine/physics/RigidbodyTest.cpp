/*
 * Checks how rigid bodies and their scene transforms drive each other. Each test loads a fresh
 * level, changes a body through its fields, an impulse or its transform, runs steps of 0.02 s and
 * compares the resulting pose or velocity. Field and transform changes are given at least one step
 * before their effect is checked, while an impulse shows in the velocity at once. Resting heights
 * are half the box's height above whatever carries it.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/bullet/BulletPhysicsWorld.h"
#include "tests/engine/physics/PhysicsLevel.h"

namespace nl::test {
namespace {

TEST(RigidbodyTest, KinematicHoldsItsPoseUntilMadeDynamicThenFalls) {
  PhysicsLevel level;
  SceneObject& held = level.Obj("HeldBox");
  auto& body = *held.GetComponent<Rigidbody>();
  const Vec3 start = held.GetTransform().Position();
  // A loose box dropped onto it lands there without moving it.
  SceneObject& loose = level.Obj("LooseBox");
  loose.GetTransform().SetPosition(start + Vec3{0.1f, 1.0f, 0});
  level.Steps(100);
  // Compared exactly: a kinematic body's transform must not drift even by rounding.
  EXPECT_EQ(held.GetTransform().Position(), start);
  // Half heights of the two boxes: 0.25 for the held one and 0.3 for the loose one.
  EXPECT_NEAR(loose.GetTransform().Position().y, start.y + 0.25f + 0.3f, 0.03f);
  EXPECT_TRUE(body.Velocity() == Vec3{});

  body.isKinematic = false;
  level.Steps(1);
  // Clearing the flag has to wake the body too, since a sleeping one would stay hanging in the
  // air.
  EXPECT_FALSE(body.IsSleeping());
  level.Steps(100);
  EXPECT_NEAR(held.GetTransform().Position().y, 0.25f, 0.03f);  // resting on the floor
  EXPECT_LT(loose.GetTransform().Position().y, start.y);        // and what stood on it came down too
}

TEST(RigidbodyTest, ImpulseAtAPointMovesAndSpinsTheBody) {
  PhysicsLevel level;
  level.Steps(30);  // settle on the floor
  auto& body = level.Get<Rigidbody>("LooseBox");
  const Vec3 centre = level.Obj("LooseBox").GetTransform().Position();
  // The push along x acts 0.3 off centre along z, which gives a torque about y only.
  body.AddForceAtPosition({0.1f, 0, 0}, centre + Vec3{0, 0, 0.3f}, ForceMode::Impulse);
  EXPECT_NEAR(body.Velocity().x, 0.1f / 0.2f, 1e-4f);  // impulse / mass, at once
  EXPECT_GT(std::fabs(body.AngularVelocity().y), 0.1f);
  level.Steps(10);
  EXPECT_GT(level.Obj("LooseBox").GetTransform().Position().x, centre.x + 0.02f);
}

TEST(RigidbodyTest, WithoutGravityABodyFloatsUntilPushed) {
  PhysicsLevel level;
  auto& body = level.Get<Rigidbody>("HeldBox");
  body.isKinematic = false;
  body.useGravity = false;
  level.Steps(50);
  EXPECT_NEAR(level.Obj("HeldBox").GetTransform().Position().y, 2.0f, 1e-4f);
  body.useGravity = true;
  level.Steps(50);
  EXPECT_LT(level.Obj("HeldBox").GetTransform().Position().y, 1.0f);
}

TEST(RigidbodyTest, PlacingABodyByItsTransformPutsItThereAtRest) {
  PhysicsLevel level;
  SceneObject& box = level.Obj("LooseBox");
  auto& body = *box.GetComponent<Rigidbody>();
  body.SetVelocity({3, 0, 0});
  level.Steps(1);
  box.GetTransform().SetPosition({2, 1, -3});
  box.GetTransform().SetEulerAngles({0, 30, 0});
  level.Steps(1);
  EXPECT_NEAR(box.GetTransform().Position().x, 2.0f, 1e-3f);
  // Writing the transform counts as a placement and drops the old velocity. Had the 3 m/s
  // survived, the step would have carried the box 0.06 past x = 2.
  EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-3f);
  level.Steps(60);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.3f, 0.03f);
  EXPECT_NEAR(box.GetTransform().EulerAngles().y, 30.0f, 1.0f);
}

TEST(RigidbodyTest, AHeapOfMoreTouchingBodiesThanThePoolsHoldAllComeToRest) {
  // Two layers of boxes on the yard: each bottom box touches the ground and the one above it, so the
  // contacts outnumber both of Bullet's pools, which then take the rest from the heap.
  PhysicsLevel level;
  constexpr int kSide = 12;
  // 2 * 12 * 12 = 288 boxes, each resting on one thing below it, make at least 288 touching pairs.
  static_assert(2 * kSide * kSide > BulletPhysicsWorld::kAlgorithmPool);
  std::vector<SceneObject*> boxes;
  for (int layer = 0; layer < 2; ++layer)
    for (int i = 0; i < kSide; ++i)
      for (int k = 0; k < kSide; ++k) {
        SceneObject& o = level.GetScene().CreateObject("Heap" + std::to_string(boxes.size()));
        // Boxes 0.4 wide stand 0.6 apart, so neighbours never touch sideways. Each layer starts
        // with a gap of 0.01 beneath it and settles almost at once.
        o.GetTransform().SetPosition({-17.3f + 0.6f * static_cast<float>(i), 0.21f + 0.41f * static_cast<float>(layer),
                                      -3.3f + 0.6f * static_cast<float>(k)});
        o.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
        o.AddComponent<Rigidbody>();
        boxes.push_back(&o);
      }
  level.Steps(150);
  for (size_t n = 0; n < boxes.size(); ++n) {
    // The layer loop is the outer one, so the first half of the list is the bottom layer.
    const float expected = n < boxes.size() / 2 ? 0.2f : 0.6f;
    EXPECT_NEAR(boxes[n]->GetTransform().Position().y, expected, 0.03f) << boxes[n]->Name();
  }
}

}  // namespace
}  // namespace nl::test
