// The layer collision matrix decides which trigger volumes hear whom: a volume on a layer that does not
// meet the visitor's layer reports nothing, whether the row comes from the world or from the level's
// settings; queries are not affected.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsLevel.h"

namespace nl::test {
namespace {

// The tests move the zone onto this layer by hand. The masks below use bit 9 for the player's
// layer and bit 10 for one the player is not on.
constexpr int kZoneLayer = 16;
const Vec3 kInZone{-4.5f, 0.82f, 2.5f};

TEST(LayerMatrixTest, AVolumeHearsOnlyTheLayersItsRowMeets) {
  struct Case {
    const char* what;
    std::function<void(PhysicsLevel&)> declare;
    bool heard;
  };
  const std::vector<Case> cases = {
      {"every layer meets by default", [](PhysicsLevel&) {}, true},
      {"a row meeting the player", [](PhysicsLevel& l) { l.Physics().SetLayerCollisionMask(kZoneLayer, 1u << 9); }, true},
      {"a row meeting another layer", [](PhysicsLevel& l) { l.Physics().SetLayerCollisionMask(kZoneLayer, 1u << 10); },
       false},
      {"an ignored pair", [](PhysicsLevel& l) { l.Physics().IgnoreLayerCollision(kZoneLayer, 9); }, false},
      {"a settings row", [](PhysicsLevel& l) {
         auto& s = l.Obj("Zone").AddComponent<PhysicsSettings>();
         // The first number names the row's layer and the rest are the layers it meets. 9 is not
         // among 10 and 12, so the player goes unheard.
         s.layerCollisions = {{kZoneLayer, 10, 12}};
         s.Awake();
       }, false},
      {"a settings row with a bad layer is skipped", [](PhysicsLevel& l) {
         auto& s = l.Obj("Zone").AddComponent<PhysicsSettings>();
         // Layer 40 does not fit a 32-bit mask. The whole row is dropped, not just the bad entry:
         // an empty row would silence the player too.
         s.layerCollisions = {{kZoneLayer, 40}};
         s.Awake();
       }, true},
  };
  for (const Case& c : cases) {
    PhysicsLevel level;
    TriggerLog& zone = level.Obj("Zone").AddComponent<TriggerLog>();
    level.Obj("Zone").SetLayer(kZoneLayer);
    // Runs after the zone has its layer and before the player arrives, so the first contact
    // already meets the declared matrix.
    c.declare(level);
    level.Steps(1);
    level.Obj("Player").GetTransform().SetPosition(kInZone);
    level.Steps(3);
    EXPECT_EQ(!zone.events.empty(), c.heard) << c.what;
    EXPECT_EQ(level.Physics().GetIgnoreLayerCollision(kZoneLayer, 9), !c.heard) << c.what;
  }
}

TEST(LayerMatrixTest, AVolumeMovedOntoAnotherLayerLetsItsVisitorGo) {
  PhysicsLevel level;
  TriggerLog& zone = level.Obj("Zone").AddComponent<TriggerLog>();
  // No effect yet, because the zone is still on its own layer. The later SetLayer brings this row
  // into force while the player stands inside, so the exit comes without any movement.
  level.Physics().SetLayerCollisionMask(kZoneLayer, 1u << 10);
  level.Obj("Player").GetTransform().SetPosition(kInZone);
  level.Steps(3);
  ASSERT_EQ(zone.events, (std::vector<std::string>{"enter Player"}));
  level.Obj("Zone").SetLayer(kZoneLayer);
  level.Steps(3);
  EXPECT_EQ(zone.events, (std::vector<std::string>{"enter Player", "exit Player"}));
}

}  // namespace
}  // namespace nl::test
