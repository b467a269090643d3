/*
 * Checks where widgets land on the screen and which of them a touch reaches. Each test loads a
 * layout, may change the screen size or some switches, and then asks for the name of the object
 * hit at a pixel position, with y up from the bottom. Layout and hit testing share the canvas
 * scale factor, so expected positions are canvas units times that factor. Rect_ takes a widget's
 * centre and size.
 */
#include "tests/engine/ui/UiFixture.h"

namespace nl::test {
namespace {

class HitTestTest : public UiFixture {
 protected:
  // Gives the name of the object hit, or an empty string when nothing takes the touch, so a miss
  // can be compared like any other result.
  std::string Hit(Vec2 p) {
    UiHit h = ui->HitTest(p);
    return h ? h.object->Name() : "";
  }
};

TEST_F(HitTestTest, TheTopmostTargetWinsAcrossSiblingsChildrenAndLayers) {
  // "Back" and "Front" overlap at (500, 300); "Front" is later, "Badge" is its child, and the layer
  // "Popup" loads first but sorts above "Hud".
  Load(R"(
    {"name": "Popup", "components": {"Canvas": {"sortOrder": 5}}, "children": [
      {"name": "Dialog", "components": {)" + Rect_(900, 300, 200, 200) + R"(, "Image": {}}}]},
    {"name": "Hud", "components": {"Canvas": {}}, "children": [
      {"name": "Back", "components": {)" + Rect_(450, 300, 200, 200) + R"(, "Image": {}}},
      {"name": "Front", "components": {)" + Rect_(550, 300, 200, 200) + R"(, "Image": {}}, "children": [
        {"name": "Badge", "components": {"RectTransform": {"sizeDelta": [40, 40]}, "Image": {}}}]},
      {"name": "Under", "components": {)" + Rect_(900, 300, 200, 200) + R"(, "Image": {}}}]},
    {"name": "Overlay", "components": {"Canvas": {"sortOrder": 5}}, "children": [
      {"name": "Toast", "components": {)" + Rect_(950, 300, 60, 60) + R"(, "Image": {}}}]}
  )");
  struct Case {
    Vec2 at;
    const char* hit;
  };
  // Sort order decides first, then the later layer, then the later sibling, with a child above its
  // parent. At (860, 300) "Dialog" beats "Under" by its sort order of 5; at (550, 300) "Badge"
  // beats both "Front" and "Back".
  const Case cases[] = {
      {{400, 300}, "Back"},    {{500, 300}, "Front"},   {{550, 300}, "Badge"},
      {{860, 300}, "Dialog"},  {{950, 300}, "Toast"},   // same sort order: the later layer is on top
      {{100, 100}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Hit(c.at), c.hit) << c.at.x << "," << c.at.y;
}

TEST_F(HitTestTest, EachSwitchOfALayerDoesWhatItSays) {
  Load(R"(
    {"name": "Lower", "components": {"Canvas": {}}, "children": [
      {"name": "LowerButton", "components": {)" + Rect_(640, 360, 200, 100) + R"(, "Image": {}}}]},
    {"name": "Upper", "components": {"Canvas": {"sortOrder": 1}}, "children": [
      {"name": "UpperButton", "components": {)" + Rect_(640, 360, 200, 100) + R"(, "Image": {}}}]}
  )");
  ui->SetScreenSize({1920, 1080});
  Canvas* upper = Get<Canvas>("Upper");
  Frame();
  EXPECT_EQ(Hit({960, 540}), "UpperButton");
  ASSERT_TRUE(Drawn("UpperButton"));
  // The centre goes from (640, 360) to (960, 540) and the size from 200 x 100 to 300 x 150, so the
  // lower left corner is (960 - 150, 540 - 75).
  EXPECT_EQ(Drawn("UpperButton")->Bounds(), (Rect{810, 465, 300, 150}));  // 1.5 x from 1280 x 720

  upper->SetHitTesting(false);  // still drawn, but touches go through to the layer below
  Frame();
  EXPECT_TRUE(Drawn("UpperButton"));
  EXPECT_EQ(Hit({960, 540}), "LowerButton");

  upper->SetHitTesting(true);
  upper->SetDrawing(false);  // not drawn, and nothing invisible takes a tap
  Frame();
  EXPECT_FALSE(Drawn("UpperButton"));
  EXPECT_TRUE(Drawn("LowerButton"));
  EXPECT_EQ(Hit({960, 540}), "LowerButton");

  upper->SetDrawing(true);
  upper->SetScaling(false);  // canvas units are pixels again: the button keeps its unscaled size
  Frame();
  EXPECT_FLOAT_EQ(upper->ScaleFactor(), 1);
  EXPECT_EQ(Drawn("UpperButton")->Bounds(), (Rect{540, 310, 200, 100}));
  // The two buttons no longer overlap. The upper one spans x 540 to 740, while the lower one is
  // still scaled and spans 810 to 1110, so each point can reach just one of them.
  EXPECT_EQ(Hit({600, 340}), "UpperButton");
  EXPECT_EQ(Hit({960, 540}), "LowerButton");

  upper->SetSwitches(false);
  EXPECT_FALSE(upper->drawing || upper->scaling || upper->hitTesting);
}

TEST_F(HitTestTest, DisabledHiddenFadedAndClippedGraphicsLetTouchesThrough) {
  Load(R"(
    {"name": "Hud", "components": {"Canvas": {}}, "children": [
      {"name": "Below", "components": {)" + Rect_(640, 360, 400, 400) + R"(, "Image": {}}},
      {"name": "Disabled", "components": {)" + Rect_(540, 360, 50, 50) + R"(, "Image": {}}},
      {"name": "NoTarget", "components": {)" + Rect_(600, 360, 50, 50) + R"(, "Image": {"raycastTarget": false}}},
      {"name": "Label", "components": {)" + Rect_(660, 360, 50, 50) + R"(, "Text": {"text": "Hi"}}},
      {"name": "Faded", "components": {)" + Rect_(720, 360, 50, 50) + R"(, "Image": {}}},
      {"name": "Inactive", "active": false, "components": {)" + Rect_(780, 360, 50, 50) + R"(, "Image": {}}},
      {"name": "Viewport", "components": {)" + Rect_(640, 500, 100, 40) + R"(, "RectMask": {}}, "children": [
        {"name": "Clipped", "components": {"RectTransform": {"sizeDelta": [100, 200]}, "Image": {}}}]}
    ]}
  )");
  Get<Image>("Disabled")->SetEnabled(false);
  Get<Image>("Faded")->CrossFadeAlpha(0, 0);
  // All five small widgets lie over "Below", and each lets the touch through for a different
  // reason. No Frame runs after the changes above, so HitTest has to use the current state.
  for (float x : {540.f, 600.f, 660.f, 720.f, 780.f}) EXPECT_EQ(Hit({x, 360}), "Below") << x;
  EXPECT_EQ(Hit({640, 500}), "Clipped");
  EXPECT_EQ(Hit({640, 540}), "Below");  // inside the child, outside its mask
  // "Clipped" reaches up to y = 600 but its mask ends at 520, and "Below" ends at 560. So 540
  // falls through to "Below" and 590 finds nothing.
  EXPECT_EQ(Hit({640, 590}), "");
}

TEST_F(HitTestTest, ScaleFactorsFollowTheScreenFromTheReferenceResolution) {
  struct Case {
    Vec2 screen;
    float match, factor;
  };
  // At 2560 x 720 the width ratio is 2 and the height ratio 1. Match 0 takes the width and match 1
  // the height; 0.5 gives their geometric mean, the square root of 2, and not the average 1.5.
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1},  {{1920, 1080}, 0.5f, 1.5f}, {{640, 360}, 0.5f, 0.5f},
      {{2560, 720}, 0.5f, std::sqrt(2.0f)}, {{2560, 720}, 0, 2}, {{2560, 720}, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, {1280, 720}, c.match), c.factor, 1e-5) << c.screen.x;
}

TEST_F(HitTestTest, AnchorsPivotsAndRotationPlaceWidgets) {
  Load(R"(
    {"name": "Hud", "components": {"Canvas": {}}, "children": [
      {"name": "Corner", "components": {"RectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "anchoredPosition": [-10, -20], "sizeDelta": [100, 50]}, "Image": {}}},
      {"name": "Bar", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
        "sizeDelta": [-40, 30]}, "Image": {}}},
      {"name": "Wheel", "rotation": [0, 0, 90], "components": {)" + Rect_(400, 400, 200, 40) + R"(, "Image": {}},
        "children": [{"name": "Spoke", "components": {"RectTransform": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
          "sizeDelta": [10, 10]}}}]}
    ]}
  )");
  ui->SetScreenSize({2560, 1440});
  auto* corner = Get<RectTransform>("Corner");
  // The scale factor is 2, so the offsets of 10 and 20 units from the top right corner become 20
  // and 40 pixels, and 100 x 50 units become 200 x 100 pixels.
  EXPECT_EQ(corner->ScreenRect(), (Rect{2560 - 20 - 200, 1440 - 40 - 100, 200, 100}));
  EXPECT_EQ(corner->CanvasPosition(), (Vec2{1270, 700}));
  auto* bar = Get<RectTransform>("Bar");
  // With anchors at both sides, sizeDelta is added to the parent's width: 1280 - 40 = 1240 units,
  // which leaves 20 units, or 40 pixels, on each side.
  EXPECT_EQ(bar->Size(), (Vec2{1240, 30}));
  EXPECT_EQ(bar->ScreenRect(), (Rect{40, 0, 2480, 60}));

  // Turned a quarter: the wheel is tall, and its right-hand child sits above its centre.
  EXPECT_EQ(Hit({800, 980}), "Wheel");
  // Unturned, the wheel would span x 600 to 1000 and contain this point. Turned, it spans x 760 to
  // 840 and y 600 to 1000.
  EXPECT_EQ(Hit({980, 800}), "");
  // The spoke has no Image to hit, so its layout is read directly. It sits 100 units right of the
  // wheel's centre; the quarter turn makes that 100 units up, or 200 pixels: 800 + 200 = 1000.
  Vec2 spoke = LayoutOf(*scene.Find("Spoke")).toPixels.Apply({0, 0});
  EXPECT_NEAR(spoke.x, 800, 1e-3);
  EXPECT_NEAR(spoke.y, 1000, 1e-3);

  // Setting a pixel position has to undo both the scale factor and the top right anchor for the
  // same value to be read back.
  corner->SetScreenPosition({1000, 1000});
  EXPECT_NEAR(corner->ScreenPosition().x, 1000, 1e-3);
  EXPECT_NEAR(corner->ScreenPosition().y, 1000, 1e-3);
}

}  // namespace
}  // namespace nl::test
