/*
 * Checks what loading a level into a Scene leaves behind, both when it succeeds and when it fails.
 * Level JSON, from a fixture file or a literal string, goes through a LevelLoader into the scene,
 * and the tests then look objects up by name or path and compare tags, layers, component fields
 * and references. Tests of failing loads compare the error text or confirm that the scene still
 * holds what it had before. Several tests load more than once into one scene, so the order of
 * their loads matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/level/LevelLoader.h"
#include "tests/support/ProbeComponents.h"

namespace nl::test {
namespace {

class LevelLoaderTest : public ::testing::Test {
 protected:
  LevelLoaderTest() {
    RegisterProbeComponents(registry);
    scene.SetRegistry(&registry);
  }
  // The log is shared between tests, so entries left by an earlier test would upset the counts and
  // the check that it is empty.
  void SetUp() override { Log().clear(); }
  // Returns the loader's error, or nothing on success, so ASSERT_FALSE on the result means that
  // the load worked. Text has no file of its own: the name given here is the one that starts the
  // expected messages. The loader is new on each call but the scene is not, so a second call adds
  // to what the first one loaded.
  std::optional<std::string> Load(const std::string& text) {
    return LevelLoader(scene, registry).LoadText(text, "house.json", "tests/fixtures/level");
  }
  // Declared before the scene, which is given its address: members are destroyed in reverse order,
  // so the registry outlives the scene.
  ComponentRegistry registry;
  Scene scene;
};

TEST_F(LevelLoaderTest, LoadsObjectsPrefabsIncludesAndReferences) {
  auto err = LevelLoader(scene, registry).LoadFile("tests/fixtures/level/rooms.json");
  ASSERT_FALSE(err) << *err;

  auto* door = scene.Find("DurysParent5");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->GetTransform().Position(), (Vec3{1, 0, 2}));
  auto* leaf = door->FindChild("Leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->Tag(), "door");
  EXPECT_EQ(leaf->Layer(), 8);
  auto* leafProbe = leaf->GetComponent<Probe>();
  EXPECT_TRUE(leafProbe->flag);                                       // override applied
  EXPECT_EQ(leafProbe->other.Get(), door->GetComponent<Probe>());     // "..": the parent

  auto* bed = scene.Find("Lova1");
  ASSERT_NE(bed, nullptr);
  EXPECT_EQ(bed->Tag(), "lova");
  EXPECT_NEAR(bed->GetTransform().EulerAngles().y, 90, 1e-3);
  // A slash steps from parent to child, so this looks for Pillow below Lova1.
  EXPECT_NE(scene.Find("Lova1/Pillow"), nullptr);

  auto* internal = scene.Find("Internal");
  // One object may carry several components of a class. The checks below tell them apart by their
  // index in this list.
  auto probes = internal->GetComponents<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[1]->count, 2);

  auto* wall = scene.Find("Wall");
  // Find returns the wall although it is inactive, and its fields and references must be filled
  // like those of an active object.
  EXPECT_FALSE(wall->ActiveSelf());
  EXPECT_EQ(wall->Layer(), scene.NameToLayer("NotInteractWithPlayer"));
  auto* wallProbe = wall->GetComponent<Probe>();
  EXPECT_EQ(wallProbe->target.Get(), internal);
  EXPECT_EQ(wallProbe->other.Get(), probes[1]);
  EXPECT_EQ(wallProbe->tint, (Color{1, 0.47f, 0.015f, 1}));
  EXPECT_EQ(wallProbe->weights, (std::vector<float>{0.5f, 1}));

  // Awake ran for active objects only, after everything was loaded.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "probe:Awake"), 0);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "trigger:Awake"), 1);

  // The effect is expected on Internal's first Probe, not on the button's own, so the poke has to
  // travel through a call that links the two objects.
  scene.Find("ButtonPlay")->GetComponent<Probe>()->Poke();
  EXPECT_EQ(probes[0]->count, 9);
}

TEST_F(LevelLoaderTest, MistakesNameTheFileThePathAndWhatWasExpectedAndLoadNothing) {
  struct Case {
    const char* json;
    // The start of the error, not all of it, so a case can stop at "expected one of" without
    // repeating the list that follows.
    const char* message;
  };
  // A message gives the file, the path to the faulty value, what was expected and mostly what was
  // found. Indexes in the path count from 0: the bad flag sits in D, the second object, hence
  // /objects/1, and the "x" in [1, "x", 3] is /offset/1. For the child that has "nam" in place of
  // "name", the error is about the missing name, not about the unknown key.
  const Case cases[] = {
      {R"({"objects": [{"name": "A"}, {"name": "D", "components": {"Probe": {"flag": "yes"}}}]})",
       R"(house.json: /objects/1/components/Probe/flag: expected a bool, got "yes")"},
      {R"({"objects": [{"name": "A", "components": {"Door": {}}}]})",
       R"(house.json: /objects/0/components/Door: expected a known component class, got "Door")"},
      {R"({"objects": [{"name": "A", "components": {"Probe": {"colour": 1}}}]})",
       R"(house.json: /objects/0/components/Probe/colour: expected a field of Probe, got "colour")"},
      {R"({"objects": [{"name": "A", "components": {"Probe": {"offset": [1, "x", 3]}}}]})",
       R"(house.json: /objects/0/components/Probe/offset/1: expected a number, got "x")"},
      {R"({"objects": [{"name": "A", "components": {"Probe": {"other": "Nobody"}}}]})",
       R"(house.json: /objects/0/components/Probe/other: expected the name or path of an existing object, got "Nobody" (no such object))"},
      {R"({"objects": [{"name": "A"}, {"name": "B", "components": {"Probe": {"other": "A"}}}]})",
       R"(house.json: /objects/1/components/Probe/other: expected an object that carries the referenced component, got "A" (the object has no such component))"},
      {R"({"objects": [{"name": "A", "components": {"Probe": {"onPoke": [{"target": "A", "call": "Probe.Jump"}]}}}]})",
       R"(house.json: /objects/0/components/Probe/onPoke/0/call: expected an operation registered for Probe, got "Probe.Jump")"},
      {R"({"objects": [{"name": "A", "components": {"Probe": {"onPoke": [{"call": "Probe.SetCount"}]}}}]})",
       R"(house.json: /objects/0/components/Probe/onPoke/0: expected an integer argument, got no argument)"},
      {R"({"objects": [{"name": "A", "components": {"Probe": {"onPoke": [{"target": "Gone", "call": "Probe.Poke"}]}}}]})",
       R"(house.json: /objects/0/components/Probe/onPoke/0/target: expected the name or path of an existing object, got "Gone" (no such object))"},
      {R"({"objects": [{"name": "A", "layer": "Nowhere"}]})",
       R"(house.json: /objects/0/layer: expected a layer number from 0 to 31 or a layer name from "layers", got "Nowhere")"},
      {R"({"objects": [{"name": "A", "children": [{"nam": "B"}]}]})",
       R"(house.json: /objects/0/children/0/name: expected an object name, got nothing)"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", R"(house.json: /objects/0/colour: expected one of)"},
      {R"({"objects": [{"prefab": "Nope", "name": "A"}]})",
       R"(house.json: /objects/0/prefab: expected the name of a known prefab, got "Nope")"},
      {R"({"objects": [{"name": "A"}], "extra": 1})", R"(house.json: /extra: expected one of)"},
      {R"({"layers": {"40": "Far"}, "objects": []})",
       R"(house.json: /layers/40: expected a layer number from 0 to 31 as the key, got "40")"},
      {R"({"objects": [{"name": "A", "position": [0, 0]}]})",
       R"(house.json: /objects/0/position: expected an array of 3 numbers, got [0,0])"},
      {R"({"include": ["missing.json"], "objects": []})", R"(house.json: /include/0: expected a readable file)"},
      {R"({"objects": [{"name": "A",)", R"(house.json: not valid JSON)"},
  };
  for (const Case& c : cases) {
    auto err = Load(c.json);
    ASSERT_TRUE(err) << c.json;
    EXPECT_TRUE(err->starts_with(c.message)) << "got:  " << *err << "\nwant: " << c.message;
    // The cases share one scene, so an object left by one failed load would also spoil the count
    // for the cases after it.
    EXPECT_EQ(scene.ObjectCount(), 0u) << c.json;
    // "Far" occurs in the case with layer key 40, beyond the limit of 31. The -1 means that no
    // layer has that name.
    EXPECT_EQ(scene.NameToLayer("Far"), -1);
  }
  EXPECT_TRUE(Log().empty());  // nothing was ever awoken
}

TEST_F(LevelLoaderTest, PatchesChangeObjectsThatAlreadyExist) {
  auto err = LevelLoader(scene, registry).LoadFile("tests/fixtures/level/patch.json");
  ASSERT_FALSE(err) << *err;
  auto* internal = scene.Find("Internal");
  EXPECT_EQ(internal->Tag(), "Controller");
  EXPECT_EQ(internal->GetComponents<Probe>()[0]->count, 11);
  EXPECT_EQ(scene.Find("DurysParent5/Leaf")->GetComponent<Probe>()->label, "patched");
  scene.Shutdown();
  Scene other;
  other.SetRegistry(&registry);
  // This scene has no objects, so the patch has nothing to find. The text leaves out "objects"
  // altogether, and the error must still be about the patch.
  auto bad = LevelLoader(other, registry).LoadText(R"({"patches": {"Nobody": {"tag": "x"}}})", "house.json", ".");
  ASSERT_TRUE(bad);
  EXPECT_EQ(*bad, R"(house.json: /patches/Nobody: expected the name or path of an existing object, got "Nobody" (no such object))");
}

// Patches apply in the order of their keys, and each finds what Scene::Find finds at that moment: the
// first object of the name depth-first, an object renamed or added by an earlier patch.
TEST_F(LevelLoaderTest, EachPatchFindsTheObjectTheSceneHasByThen) {
  // Traced in key order: A becomes Zed and gains the child New, New is found and tagged n, Twin
  // picks the one under Zed because Zed comes before B, and Zed finds the object that was called A
  // when the load began.
  auto err = Load(R"({"objects": [{"name": "A", "children": [{"name": "Twin"}]}, {"name": "B", "children": [{"name": "Twin"}]}],
    "patches": {"A": {"name": "Zed", "children": [{"name": "New"}]}, "New": {"tag": "n"}, "Twin": {"tag": "t"},
                "Zed": {"tag": "z"}}})");
  ASSERT_FALSE(err) << *err;
  EXPECT_EQ(scene.Find("A"), nullptr);
  EXPECT_EQ(scene.Find("Zed")->Tag(), "z");
  EXPECT_EQ(scene.Find("Zed/New")->Tag(), "n");
  EXPECT_EQ(scene.Find("Zed/Twin")->Tag(), "t");
  // The default tag shows that the Twin patch stopped at its first match.
  EXPECT_EQ(scene.Find("B/Twin")->Tag(), "Untagged");
  // C sorts before C2, so a valid patch precedes the failing one, and the error must name C2
  // alone.
  auto bad = Load(R"({"objects": [{"name": "C"}], "patches": {"C": {"name": "D"}, "C2": {"tag": "x"}}})");
  ASSERT_TRUE(bad);
  EXPECT_EQ(*bad, R"(house.json: /patches/C2: expected the name or path of an existing object, got "C2" (no such object))");
}

TEST_F(LevelLoaderTest, AFailedLoadKeepsWhatWasLoadedBefore) {
  ASSERT_FALSE(Load(R"({"layers": {"8": "Interactive"}, "objects": [{"name": "Kept"}]})"));
  // The mistake comes last, after a changed layer name and a good object, so a loader that applied
  // things as it read them would leave "Changed" or New behind.
  ASSERT_TRUE(Load(R"({"layers": {"8": "Changed"}, "objects": [{"name": "New"}, {"name": "Bad", "tag": 3}]})"));
  EXPECT_NE(scene.Find("Kept"), nullptr);
  EXPECT_EQ(scene.Find("New"), nullptr);
  EXPECT_EQ(scene.LayerName(8), "Interactive");
}

// What data made from the level (its baked navigation mesh) is looked for beside: the file of the last
// level that loaded, none for a level given as text, and a failed load changes nothing.
TEST_F(LevelLoaderTest, TheSceneKnowsTheFileItsLevelCameFrom) {
  const std::string rooms = "tests/fixtures/level/rooms.json";
  ASSERT_FALSE(LevelLoader(scene, registry).LoadFile(rooms));
  EXPECT_EQ(scene.LevelFile(), rooms);
  // The failures follow a good load, so recording the file name before the load has succeeded
  // would show up here.
  ASSERT_TRUE(LevelLoader(scene, registry).LoadFile("tests/fixtures/level/broken.json"));
  EXPECT_EQ(scene.LevelFile(), rooms);
  ASSERT_TRUE(LevelLoader(scene, registry).LoadFile("tests/fixtures/level/no-such-level.json"));
  EXPECT_EQ(scene.LevelFile(), rooms);
  ASSERT_FALSE(Load(R"({"objects": [{"name": "More"}]})"));
  EXPECT_EQ(scene.LevelFile(), "");
}

}  // namespace
}  // namespace nl::test
