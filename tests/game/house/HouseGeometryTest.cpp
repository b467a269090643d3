// The house is walkable as the game needs it: a standing player climbs the stairs to every storey, the
// hatches close their stairs until opened, the hiding places hold a hidden player, the sliding shelf
// opens the way to the hidden room, the corridor's crates fall when let go, and the trap floor is in
// reach of the aiming ray.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/GameFixture.h"

namespace nl {
namespace {

constexpr float kStep = 0.02f;  // the physics step

class HouseGeometry : public test::GameFixture {
 protected:
  void SetUp() override {
    Boot(AssetsDir() + "/levels/house.json");
    player_ = GetScene().FindWithTag("Player");
    capsule_ = player_->GetComponent<CharacterController>();
  }

  // Walks the player's capsule as the first-person controller does: 2.2 m/s along `dir`, held to the
  // ground while grounded, falling with gravity otherwise.
  Vec3 Walk(Vec3 from, Vec3 dir, float seconds) {
    player_->GetTransform().SetPosition(from);
    Vec3 v = dir.Normalized() * 2.2f;
    float vy = 0;
    for (float t = 0; t < seconds; t += kStep) {
      vy = capsule_->IsGrounded() ? -10.0f : vy - 9.81f * 2 * kStep;
      capsule_->Move(Vec3{v.x, vy, v.z} * kStep);
    }
    return player_->GetTransform().Position();
  }

  // Lets the capsule settle where it was put, with gravity only.
  Vec3 Settle(Vec3 at, float seconds = 1.0f) { return Walk(at, {0, 0, 0}, seconds); }

  void Pose(const std::string& name, Vec3 euler) { Obj(name).GetTransform().SetLocalRotation(Quat::FromEuler(euler)); }

  SceneObject* player_ = nullptr;
  CharacterController* capsule_ = nullptr;
};

TEST_F(HouseGeometry, StairsTakeAStandingPlayerToEveryStorey) {
  // the main stair, from the ground floor corridor to the upper landing
  Vec3 up = Walk({2.0f, 0.24f, 0.95f}, {1, 0, 0}, 4.0f);
  EXPECT_GT(up.y, 3.0f) << "stopped at " << up.x;
  // the attic stair is shut by its hatch, and open once the hatch is
  Vec3 shut = Walk({1.7f, 3.24f, -4.95f}, {0, 0, 1}, 3.0f);
  EXPECT_LT(shut.y, 5.3f);
  Pose("Liukas1", {-50, 0, 0});
  Frames(3);  // a physics step places the moved colliders
  Vec3 attic = Walk({1.7f, 3.24f, -4.95f}, {0, 0, 1}, 3.0f);
  EXPECT_GT(attic.y, 5.9f) << "stopped at z " << attic.z;
  // the cellar stair under the pantry hatch
  Vec3 floor = Walk({7.4f, 0.24f, 5.3f}, {-1, 0, 0}, 1.5f);
  EXPECT_GT(floor.y, 0.0f) << "the closed hatch carries the player";
  Pose("Liukas2", {90, 0, 0});
  Frames(3);  // a physics step places the moved colliders
  Vec3 cellar = Walk({7.4f, 0.24f, 5.3f}, {-1, 0, 0}, 4.0f);
  EXPECT_LT(cellar.y, -2.0f) << "stopped at x " << cellar.x;

}

TEST_F(HouseGeometry, HidingPlacesHoldAHiddenPlayer) {
  // under a bed or a table the capsule shrinks to a ball of 0.1 and is put 0.8 below the zone
  for (const char* tag : {"lova", "stalas"}) {
    for (SceneObject* zone : GetScene().FindAllWithTag(tag)) {
      capsule_->height = 0.1f;
      capsule_->radius = 0.1f;
      Vec3 z = zone->GetTransform().Position();
      Vec3 at = Settle({z.x, z.y - 0.8f, z.z});
      EXPECT_NEAR(at.x, z.x, 0.05f) << zone->Name();
      EXPECT_NEAR(at.z, z.z, 0.05f) << zone->Name();
      EXPECT_LT(at.y, z.y - 0.6f) << zone->Name();
    }
  }
  // a standing player is put 0.5 above the zone of a bath or a wardrobe, and stays in it
  std::vector<SceneObject*> standing = GetScene().FindAllWithTag("vonia");
  for (const char* w : {"SpintaZona1", "SpintaZona2", "SpintaZona3", "SpintaZona4"}) standing.push_back(&Obj(w));
  for (SceneObject* zone : standing) {
    capsule_->height = 1.6f;
    capsule_->radius = 0.22f;
    Vec3 z = zone->GetTransform().Position();
    Vec3 at = Settle({z.x, z.y + 0.5f, z.z});
    EXPECT_NEAR(at.x, z.x, 0.05f) << zone->Name();
    EXPECT_NEAR(at.z, z.z, 0.05f) << zone->Name();
    EXPECT_NEAR(at.y, z.y + 0.5f, 0.12f) << zone->Name();
  }
}

TEST_F(HouseGeometry, TheShelfSlidesOffTheHiddenDoorway) {
  // with the shelf in place the study ends at its wall; slid to z = -3.9 the hidden room opens
  Vec3 blocked = Walk({-3.0f, 0.24f, -2.7f}, {1, 0, 0}, 2.0f);
  EXPECT_LT(blocked.x, -1.6f);
  SceneObject& shelf = Obj("SlaptaLentyna");
  Vec3 p = shelf.GetTransform().Position();
  shelf.GetTransform().SetPosition({p.x, p.y, -3.9f});
  Frames(3);  // a physics step places the moved colliders
  Vec3 through = Walk({-3.0f, 0.24f, -2.7f}, {1, 0, 0}, 2.0f);
  EXPECT_GT(through.x, -1.2f);
}

TEST_F(HouseGeometry, CratesFallIntoTheCorridorWhenLetGo) {
  std::vector<Rigidbody*> crates;
  for (SceneObject* o : Obj("Spastai").Children()) crates.push_back(o->GetComponent<Rigidbody>());
  ASSERT_EQ(crates.size(), 10u);
  Frames(30);
  for (Rigidbody* rb : crates) EXPECT_GT(rb->GetTransform().Position().y, -1.5f) << "held while kinematic";
  for (Rigidbody* rb : crates) rb->isKinematic = false;
  Frames(150);
  for (Rigidbody* rb : crates) EXPECT_LT(rb->GetTransform().Position().y, -2.4f) << rb->Object().Name();
}

TEST_F(HouseGeometry, TheTrapFloorIsInReachOfTheAimingRay) {
  PhysicsWorld* physics = GetScene().Get<PhysicsWorld>();
  const int trapFloor = 1 << 13;
  // from a standing player's camera, looking down and ahead, in a room on each floor
  for (Vec3 eye : {Vec3{-3.3f, 1.04f, 2.6f}, Vec3{5.3f, 1.04f, -4.4f}, Vec3{-1.4f, 4.04f, -3.2f}}) {
    auto hit = physics->Raycast(eye, Vec3{0, -1.6f, 1.0f}, 3.0f, trapFloor);
    ASSERT_TRUE(hit.has_value()) << eye.x << " " << eye.z;
    EXPECT_EQ(hit->object->Name(), "Plane.040");
  }
}

}  // namespace
}  // namespace nl
