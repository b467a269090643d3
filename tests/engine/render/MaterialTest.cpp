/*
 * Checks what a material library accepts and how a level refers to its entries. The first test
 * reads the shared library from Materials() as it stands, while the second loads JSON text into
 * fresh libraries. The last goes through LevelLoader, with a registry that has been given the
 * render components. Both loaders return an optional error text, so an empty result means success
 * and a filled one is matched against the expected message.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/level/LevelLoader.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderModule.h"

namespace nl {
namespace {

TEST(Materials, TheGamesLibraryHasEveryPatternAndAPlainDefault) {
  const MaterialLibrary& lib = Materials();
  ASSERT_NE(lib.Find("default"), nullptr);
  // Indexed by the enum's value, so the test relies on the patterns running from 0 to
  // kSurfacePatternCount - 1.
  bool seen[kSurfacePatternCount] = {};
  for (int i = 0; i < lib.Count(); ++i) {
    // The stored index must be the position in the library, so that At(index) leads back to the
    // same material.
    EXPECT_EQ(lib.At(i).index, i);
    seen[static_cast<int>(lib.At(i).pattern)] = true;
  }
  for (int p = 0; p < kSurfacePatternCount; ++p) EXPECT_TRUE(seen[p]) << SurfacePatternName(static_cast<SurfacePattern>(p));
  const Material* wood = lib.Find("floor_wood");
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(wood->pattern, SurfacePattern::Wood);
  EXPECT_TRUE(lib.Find("glass")->transparent);
}

TEST(Materials, BadDefinitionsNameTheFileAndTheField) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each document holds one fault, and the path must go down to it: a colour of the wrong length
  // is reported at /color, a wrong second element at /color/1.
  const Case cases[] = {
      {R"({"materials": {"oak": {"pattern": "oak"}}})",
       "mats.json: /materials/oak/pattern: expected one of \"plain\", \"wood\", \"plaster\", \"tiles\", \"metal\", got \"oak\""},
      {R"({"materials": {"oak": {"color": [1, 0]}}})",
       "mats.json: /materials/oak/color: expected an array of 3 or 4 numbers (colour), got [1,0]"},
      {R"({"materials": {"oak": {"color": [1, "x", 0]}}})",
       "mats.json: /materials/oak/color/1: expected a number, got \"x\""},
      {R"({"materials": {"oak": {"specular": 3}}})",
       "mats.json: /materials/oak/specular: expected a number from 0 to 1, got 3"},
      {R"({"materials": {"oak": {"shiny": true}}})", "mats.json: /materials/oak/shiny: expected one of the keys"},
      {R"({"materials": {"oak": {"transparent": "yes"}}})", "mats.json: /materials/oak/transparent: expected a bool, got \"yes\""},
      {R"({"material": {}})", "mats.json: /material: expected only the key \"materials\""},
      {R"({"materials": [1]})", "mats.json: /materials: expected an object of materials by name, got [1]"},
      {R"({"materials": )", "mats.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    MaterialLibrary lib;
    auto error = lib.LoadText(c.json, "mats.json");
    ASSERT_TRUE(error.has_value()) << c.json;
    // rfind with position 0 can match only at the start, so this is a prefix test; the case for
    // "shiny" gives just the beginning of its message.
    EXPECT_EQ(error->rfind(c.message, 0), 0u) << *error;
    // A fresh library already holds one material, so the count must still be 1.
    EXPECT_EQ(lib.Count(), 1) << "a failed load keeps the old contents";
  }
  MaterialLibrary lib;
  EXPECT_FALSE(lib.LoadText(R"({"materials": {"oak": {"pattern": "wood", "color": [0.4, 0.3, 0.2]}}})", "m.json"));
  // One material from the start plus "oak" makes 2: loading adds to the default and does not
  // replace it.
  EXPECT_EQ(lib.Count(), 2);
  EXPECT_NE(lib.Find("default"), nullptr);
}

TEST(Materials, TheLevelLoaderRejectsAnUnknownMaterialWithItsPath) {
  Scene scene;
  ComponentRegistry reg;
  RegisterRenderComponents(reg);
  LevelLoader loader(scene, reg);
  auto error = loader.LoadText(R"({"objects": [{"name": "Wall", "components": {
      "MeshRenderer": {"shape": "box", "material": "velvet_moss"}}}]})", "house.json", ".");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("house.json: /objects/0/components/MeshRenderer/material: expected the name of a material"),
            std::string::npos) << *error;
  EXPECT_NE(error->find("velvet_moss"), std::string::npos) << *error;

  // Loads into the same scene after the failure above. The shape and material checks below would
  // fail if Find returned a box left over from the rejected text.
  EXPECT_FALSE(loader.LoadText(R"({"objects": [{"name": "Wall", "components": {
      "MeshRenderer": {"shape": "extrusion", "outline": [[0, 0], [2, 0], [2, 1]], "height": 2.6,
                       "material": "wall_plaster", "static": true}}}]})", "house.json", "."));
  MeshRenderer* r = scene.Find("Wall")->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->material.name, "wall_plaster");
  EXPECT_TRUE(r->isStatic);
  EXPECT_EQ(r->shape, MeshShape::Extrusion);
  EXPECT_EQ(r->outline.size(), 3u);
}

}  // namespace
}  // namespace nl
