/*
 * Checks built-in sprite bitmaps on their own, then how widgets load, bind and copy from levels
 * written inline. The sprite tests need no scene: they rasterize by name and look at pixels. The
 * widget tests start from JSON: Load adds the Log object and fails the test on an error, while
 * TryLoad adds nothing and returns the error text to be examined. Googletest builds a new fixture
 * for each test, so no scene or registry carries over between them.
 */
#include "tests/engine/ui/UiFixture.h"

namespace nl::test {
namespace {

TEST(SpriteTest, EveryBuiltInSpriteDrawsAShapeAndShapesLookRight) {
  for (const SpriteInfo& info : BuiltInSprites()) {
    SpriteBitmap bm = RasterizeSprite(info.name);
    ASSERT_EQ(bm.width, info.size) << info.name;
    // A pixel counts as covered when more than about half opaque. A 128 by 128 bitmap, for
    // example, would need over 819 such pixels (16384 / 20) and at least one that is not.
    size_t covered = std::count_if(bm.alpha.begin(), bm.alpha.end(), [](uint8_t a) { return a > 128; });
    EXPECT_GT(covered, bm.alpha.size() / 20) << info.name << " is nearly empty";
    EXPECT_LT(covered, bm.alpha.size()) << info.name << " is a plain square";
  }
  SpriteBitmap circle = RasterizeSprite("circle");
  EXPECT_EQ(circle.At(64, 64), 255);
  EXPECT_EQ(circle.At(2, 2), 0);
  SpriteBitmap arrow = RasterizeSprite("iconArrowUp");
  EXPECT_GT(arrow.At(64, 100), 200);  // the head is at the top (row 0 is the bottom)
  // Row 100 lies inside the head and row 120 above its tip, so the pair fails if the rows are
  // flipped or the arrow grows too tall.
  EXPECT_EQ(arrow.At(64, 120), 0);
  SpriteBitmap right = RasterizeSprite("iconArrowRight");
  EXPECT_GT(right.At(100, 64), 200);
  EXPECT_EQ(RasterizeSprite("").width, 1);
  // An unknown name gives a bitmap of width 0, not a failure, so callers have to look at the
  // width.
  EXPECT_EQ(RasterizeSprite("nothing").width, 0);
}

// Blocks far from a shape's edge are filled without working out their pixels: the bitmap is the one
// every pixel worked out gives, for every sprite (a shape whose distance ran faster than the point
// would show here).
TEST(SpriteTest, SkippingClearAndSolidBlocksDrawsTheSameBitmaps) {
  // Passing false turns the skipping off. The whole alpha arrays are compared, so a single
  // differing pixel fails the sprite.
  for (const SpriteInfo& info : BuiltInSprites())
    EXPECT_EQ(RasterizeSprite(info.name).alpha, RasterizeSprite(info.name, false).alpha) << info.name;
}

class UiLoadTest : public UiFixture {};

TEST_F(UiLoadTest, MistakesInWidgetFieldsNameTheFieldAndWhatWasExpected) {
  struct Case {
    const char* object;
    const char* message;
  };
  // Each row holds one mistake. The expected path leads to the exact field, down to the index
  // inside a list, as in onClick/0/call.
  const Case cases[] = {
      {R"({"name": "A", "components": {"Image": {"sprite": "star"}}})",
       "/objects/0/components/Image/sprite: expected a sprite name (\"\" or one of \"rounded\""},
      {R"({"name": "A", "components": {"Text": {"alignment": "centre"}}})",
       "/objects/0/components/Text/alignment: expected one of \"upperLeft\", \"upperCenter\""},
      {R"({"name": "A", "components": {"InputField": {"contentType": "numbers"}}})",
       "/objects/0/components/InputField/contentType: expected one of \"standard\", \"digits\", got \"numbers\""},
      {R"({"name": "A", "components": {"Canvas": {"drawing": 1}}})",
       "/objects/0/components/Canvas/drawing: expected a bool, got 1"},
      {R"({"name": "A", "components": {"Toggle": {"graphic": "Missing"}}})",
       "/objects/0/components/Toggle/graphic: expected the name or path of an existing object"},
      {R"({"name": "A", "components": {"Button": {"onClick": [{"target": "A", "call": "Button.Fly"}]}}})",
       "/objects/0/components/Button/onClick/0/call"},
  };
  for (const Case& c : cases) {
    // TryLoad, not Load: Load would fail on the expected error, and its Log object would take
    // index 0 and shift the paths to /objects/1.
    auto err = TryLoad(c.object);
    ASSERT_TRUE(err) << c.object;
    // A substring match, so a message may stop early, as the sprite row does after the first name
    // in the list.
    EXPECT_NE(err->find(std::string("ui.json: ") + c.message), std::string::npos) << *err;
  }
}

TEST_F(UiLoadTest, OperationsBindableFromTheLevelDriveWidgets) {
  // The targets stand after the button in the level, and Popup is in another canvas, so names must
  // resolve across the whole level and not just among objects already read.
  Load(R"(
    {"name": "Hud", "components": {"Canvas": {}}, "children": [
      {"name": "ButtonSettings", "components": {)" + Rect_(100, 100, 100, 100) + R"(, "Image": {}, "Button": {"onClick": [
        {"target": "DialogSettings", "call": "Image.SetEnabled", "arg": true},
        {"target": "TextQuality", "call": "Text.SetText", "arg": "Quality: Good"},
        {"target": "ToggleDarkMode", "call": "Toggle.SetIsOn", "arg": true},
        {"target": "Popup", "call": "Canvas.SetSwitches", "arg": false}]}}},
      {"name": "DialogSettings", "components": {"Image": {}}},
      {"name": "TextQuality", "components": {"Text": {}}},
      {"name": "ToggleDarkMode", "components": {"Toggle": {}}}]},
    {"name": "Popup", "components": {"Canvas": {}}}
  )");
  // Switched off first, otherwise the check after the tap would hold even if SetEnabled had never
  // been called.
  Get<Image>("DialogSettings")->SetEnabled(false);
  Tap({100, 100});
  EXPECT_TRUE(Get<Image>("DialogSettings")->Enabled());
  EXPECT_EQ(Get<Text>("TextQuality")->text, "Quality: Good");
  EXPECT_TRUE(Get<Toggle>("ToggleDarkMode")->isOn);
  EXPECT_FALSE(Get<Canvas>("Popup")->Draws());
}

TEST_F(UiLoadTest, CopiedWidgetsKeepTheirSettingsAndPointAtTheirOwnParts) {
  // The graphic is given as ./Check, relative to the toggle itself. The copy must therefore end up
  // with its own child and not the original's.
  Load(R"(
    {"name": "Hud", "components": {"Canvas": {}}, "children": [
      {"name": "Toggle", "components": {)" + Rect_(100, 100, 60, 60) + R"(, "Image": {"color": [1, 0, 0, 1]},
        "Toggle": {"isOn": true, "graphic": "./Check"}}, "children": [{"name": "Check", "components": {"Image": {}}}]}]}
  )");
  SceneObject& copy = scene.Instantiate(*scene.Find("Toggle"), scene.Find("Hud"));
  Toggle* t = copy.GetComponent<Toggle>();
  EXPECT_TRUE(t->isOn);
  EXPECT_EQ(copy.GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(t->graphic.GetObject(), copy.FindChild("Check"));
  // Switching only the copy off shows the link is separate: its checkmark goes to alpha 0 while
  // the original's stays at 1.
  t->SetIsOn(false);
  EXPECT_EQ(copy.FindChild("Check")->GetComponent<Image>()->Alpha(), 0);
  EXPECT_EQ(Get<Image>("Hud/Toggle/Check")->Alpha(), 1);
}

}  // namespace
}  // namespace nl::test
