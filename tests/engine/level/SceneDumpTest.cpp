/*
 * Loads a room with a lamp inside it and checks the JSON that DumpScene makes of the scene: nested
 * objects come out as one flat list, with paths, world poses and component fields.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/level/LevelLoader.h"
#include "engine/level/SceneDump.h"
#include "tests/support/ProbeComponents.h"

namespace nl::test {
namespace {

TEST(SceneDumpTest, WritesEveryObjectWithWorldPoseAndComponentFields) {
  ComponentRegistry registry;
  RegisterProbeComponents(registry);
  Scene scene;
  scene.SetRegistry(&registry);
  auto err = LevelLoader(scene, registry).LoadText(
      R"({"objects": [{"name": "Room", "position": [1, 0, 0], "children": [
            {"name": "Lamp", "tag": "light", "layer": 3, "position": [0, 2, 0], "rotation": [0, 90, 0],
             "components": {"Probe": {"count": 4, "enabled": false, "other": "Room/Lamp"}}}]}]})",
      "dump.json", ".");
  ASSERT_FALSE(err) << *err;
  auto dump = DumpScene(scene, registry);
  ASSERT_EQ(dump["objects"].size(), 2u);
  // The parent comes first, so the lamp is entry 1.
  auto& lamp = dump["objects"][1];
  EXPECT_EQ(lamp["path"], "Room/Lamp");
  EXPECT_EQ(lamp["tag"], "light");
  EXPECT_EQ(lamp["layer"], 3);
  // World position: the room's [1, 0, 0] plus the lamp's own [0, 2, 0].
  EXPECT_EQ(lamp["position"], nlohmann::json({1.0, 2.0, 0.0}));
  EXPECT_NEAR(lamp["rotation"][1].get<double>(), 90.0, 1e-3);
  auto& probe = lamp["components"][0];
  EXPECT_EQ(probe["class"], "Probe");
  EXPECT_EQ(probe["enabled"], false);
  EXPECT_EQ(probe["fields"]["count"], 4);
  // A reference is written as the path of the object it points to.
  EXPECT_EQ(probe["fields"]["other"], "Room/Lamp");
}

}  // namespace
}  // namespace nl::test
