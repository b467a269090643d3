// Level files that once crashed the game, or loaded mistakes without a word: each is refused with one
// message naming the file, the JSON path, what was expected and what was there, and nothing is loaded.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/level/LevelLoader.h"
#include "engine/physics/PhysicsModule.h"
#include "tests/support/ProbeComponents.h"

namespace nl::test {
namespace {

class BadLevelTest : public ::testing::Test {
 protected:
  BadLevelTest() {
    RegisterProbeComponents(registry);
    RegisterPhysicsComponents(registry);
    scene.SetRegistry(&registry);
  }
  std::optional<std::string> Load(const std::string& text) {
    return LevelLoader(scene, registry).LoadText(text, "house.json", "tests/fixtures/level");
  }
  ComponentRegistry registry;
  Scene scene;
};

std::string Object(const std::string& keys) { return R"({"objects": [{"name": "A", )" + keys + "}]}"; }

TEST_F(BadLevelTest, EachMistakeIsOneMessageWithFilePathExpectedAndGot) {
  struct Case {
    std::string json;
    std::string message;  // the start of it
  };
  const std::string deep = std::string(30000, '[') + std::string(30000, ']');
  const Case cases[] = {
      // numbers beyond double range aborted the process
      {Object(R"("position": [1e999, 0, 0])"), "house.json: not valid JSON"},
      // a deep value of the wrong type overflowed the stack while its message was written
      {Object(R"("tag": )" + deep), "house.json: line 1: expected nesting at most 128 deep, got deeper nesting"},
      // sizes beyond float range or the level's bounds reached the navigation builder
      {Object(R"("components": {"BoxCollider": {"size": [1e39, 1, 1e39], "navArea": "walkable"}})"),
       "house.json: /objects/0/components/BoxCollider/size/0: expected a finite number within float range, got 1e+39"},
      {Object(R"("components": {"BoxCollider": {"size": [1e6, 1, 1e6], "navArea": "walkable"}})"),
       "house.json: /objects/0/components/BoxCollider: expected a shape within the level's bounds (250 m from the "
       "origin on each axis), got one reaching 707107 m"},
      {Object(R"("scale": [100, 1, 1], "components": {"SphereCollider": {"radius": 3}})"),
       "house.json: /objects/0/components/SphereCollider: expected a shape within the level's bounds"},
      {Object(R"("components": {"BoxCollider": {"size": [-1, 1, 1]}})"),
       "house.json: /objects/0/components/BoxCollider/size: expected sizes of at least 0, got [-1,1,1]"},
      {Object(R"("components": {"CapsuleCollider": {"radius": -0.5}})"),
       "house.json: /objects/0/components/CapsuleCollider/radius: expected a radius of at least 0, got -0.5"},
      {Object(R"("position": [300, 0, 0])"),
       "house.json: /objects/0/position: expected a position within the level's bounds (250 m from the origin on each "
       "axis), got [300,0,0]"},
      {Object(R"("position": [200, 0, 0], "children": [{"name": "B", "position": [200, 0, 0]}])"),
       "house.json: /objects/0/children/0/position: expected a position within the level's bounds (250 m from the "
       "origin on each axis), got [400,0,0] in the world"},
      {Object(R"("scale": [1e4, 1, 1])"), "house.json: /objects/0/scale: expected a scale of at most 1000 along each axis"},
      // an integer beyond int range wrapped into a valid layer
      {Object(R"("layer": 4294967304)"), "house.json: /objects/0/layer: expected a layer number from 0 to 31"},
      {Object(R"("components": {"Probe": {"count": 1e10}})"),
       "house.json: /objects/0/components/Probe/count: expected an integer within int range, got 10000000000.0"},
      // a prefab nothing builds was never checked
      {R"({"prefabs": {"Spare": {"name": "S", "components": {"Probe": {"other": "Gone"}}}}, "objects": []})",
       "house.json: /prefabs/Spare/components/Probe/other: expected"},
      {R"({"prefabs": {"Spare": {"name": "S", "components": {"BoxCollider": {"size": [1, -2, 1]}}}}, "objects": []})",
       "house.json: /prefabs/Spare/components/BoxCollider/size: expected sizes of at least 0, got [1,-2,1]"},
      // an empty include name gave a message without file or path
      {R"({"include": [""], "objects": []})", R"(house.json: /include/0: expected a file name, got "")"},
      {R"({"prefabs": {"P": ""}, "objects": []})", R"(house.json: /prefabs/P: expected an object or a file name, got "")"},
      // an include cycle named the file included again, not the one including it
      {R"({"include": ["cycle_a.json"], "objects": []})",
       R"(cycle_b.json: /include/0: expected a file that is not already being loaded, got "cycle_a.json" (an include cycle))"},
  };
  for (const Case& c : cases) {
    auto err = Load(c.json);
    ASSERT_TRUE(err) << c.json.substr(0, 200);
    EXPECT_TRUE(err->starts_with(c.message)) << "got:  " << *err << "\nwant: " << c.message;
    EXPECT_EQ(scene.ObjectCount(), 0u) << c.message;
  }
}

TEST_F(BadLevelTest, AFileIncludedTwiceInTurnAndAnUnusedGoodPrefabLoad) {
  auto err = Load(R"({"prefabs": {"Spare": {"name": "S", "components": {"BoxCollider": {"size": [1, 2, 1]}}}},
                      "include": ["layers.json", "layers.json"], "objects": [{"name": "Floor", "position": [0, -0.1, 0],
                      "components": {"BoxCollider": {"size": [40, 0.2, 40], "navArea": "walkable"}}}]})");
  ASSERT_FALSE(err) << *err;
  EXPECT_EQ(scene.Find("S"), nullptr);  // the trial copy of the prefab is gone
  EXPECT_NE(scene.Find("Floor"), nullptr);
  EXPECT_EQ(scene.NameToLayer("Player"), 9);
}

}  // namespace
}  // namespace nl::test
