// The UI drawn for real: through the renderer's overlay pass on an offscreen GL context (pixels read
// back), and on the renderer's null backend (draw calls counted).
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/input/InputModule.h"
#include "engine/level/LevelLoader.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"
#include "engine/render/RenderModule.h"
#include "engine/platform/PlatformModule.h"

namespace nl::test {
namespace {

// 320 x 180 pixels: a quarter of the reference, so the layer's scale factor is 0.25.
const char* kLayout = R"({"objects": [
  {"name": "Hud", "components": {"Canvas": {}}, "children": [
    {"name": "Background", "components": {"Image": {"color": [0, 0, 0, 1]}}},
    {"name": "Red", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200],
      "sizeDelta": [200, 200]}, "Image": {"color": [1, 0, 0, 1]}}},
    {"name": "Timer", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [640, 200],
      "sizeDelta": [320, 320]}, "Image": {"color": [0, 1, 0, 1], "type": "filled", "fillMethod": "radial360", "fillAmount": 0.25}}},
    {"name": "Panel", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1040, 200],
      "sizeDelta": [400, 300]}, "Image": {"color": [0, 0, 1, 1], "sprite": "rounded", "type": "sliced",
      "pixelsPerUnitMultiplier": 0.25}}},
    {"name": "Label", "components": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
      "sizeDelta": [0, 300]}, "Text": {"text": "Quit? Выйти? 終了 종료", "fontSize": 120, "alignment": "middleCenter",
      "color": [1, 1, 1, 1]}}}
  ]}]})";

class UiDrawingTest : public ::testing::Test {
 protected:
  void Build(PlatformMode mode, RenderBackendKind backend) {
    platform = &InstallPlatform(scene, {.mode = mode, .windowWidth = 320, .windowHeight = 180});
    renderer = &InstallRenderer(scene, {.backend = backend});
    InstallInput(scene);
    InstallUi(scene, {.drawing = UiDrawing::Renderer});
    RegisterUiComponents(registry);
    scene.SetRegistry(&registry);
    auto err = LevelLoader(scene, registry).LoadText(kLayout, "hud.json", ".");
    ASSERT_FALSE(err) << *err;
  }
  // RGBA of a pixel, y from the bottom.
  std::array<int, 4> Pixel(int x, int y) {
    size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
  }
  bool Read() { return renderer->ReadFrame(frame, width, height); }

  ComponentRegistry registry;
  Scene scene;
  FrameLoop loop{scene};
  Platform* platform = nullptr;
  Renderer* renderer = nullptr;
  std::vector<uint8_t> frame;
  int width = 0, height = 0;
};

TEST_F(UiDrawingTest, LayersAppearInTheFinalImageWithFillsSlicesAndText) {
  Build(PlatformMode::Offscreen, RenderBackendKind::Auto);
  if (!platform->HasGlContext()) GTEST_SKIP() << "no offscreen GL context on this machine";
  ASSERT_TRUE(renderer->IsGpu());
  loop.RunFrame(1.0f / 60);
  ASSERT_TRUE(Read());
  ASSERT_EQ(width, 320);
  using P = std::array<int, 4>;
  auto near = [](P a, P b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 8) return false;
    return true;
  };
  EXPECT_TRUE(near(Pixel(50, 50), {255, 0, 0, 255}));   // the red square, 200 units = 50 pixels
  EXPECT_TRUE(near(Pixel(10, 10), {0, 0, 0, 255}));     // outside it: the background
  // A quarter of the timer, clockwise from the bottom: the bottom-left quadrant only.
  EXPECT_TRUE(near(Pixel(150, 40), {0, 255, 0, 255}));
  EXPECT_TRUE(near(Pixel(170, 40), {0, 0, 0, 255}));
  EXPECT_TRUE(near(Pixel(150, 60), {0, 0, 0, 255}));
  // The sliced panel: filled in the middle, its rounded corner leaves the background showing.
  EXPECT_TRUE(near(Pixel(260, 50), {0, 0, 255, 255}));
  EXPECT_TRUE(near(Pixel(211, 13), {0, 0, 0, 255}));
  EXPECT_TRUE(near(Pixel(212, 50), {0, 0, 255, 255}));
  // The text: bright pixels across the top band, in every script's part of it.
  int bright = 0, left = 0, right = 0;
  for (int y = 110; y < 180; ++y)
    for (int x = 0; x < 320; ++x)
      if (Pixel(x, y)[0] > 200 && Pixel(x, y)[2] > 200) {
        ++bright;
        (x < 160 ? left : right)++;
      }
  EXPECT_GT(bright, 200);
  EXPECT_GT(left, 50);
  EXPECT_GT(right, 50);
}

// The atlas holds a sprite's shape from the first frame that draws it: one first shown in a later frame
// is drawn from its own shape too (the circle leaves its square's corners to the background).
TEST_F(UiDrawingTest, ASpriteFirstShownInALaterFrameIsDrawnFromItsShape) {
  Build(PlatformMode::Offscreen, RenderBackendKind::Auto);
  if (!platform->HasGlContext()) GTEST_SKIP() << "no offscreen GL context on this machine";
  loop.RunFrame(1.0f / 60);
  ASSERT_TRUE(Read());
  EXPECT_GT(Pixel(27, 27)[0], 200) << "the plain red square reaches its corner";
  scene.Find("Red")->GetComponent<Image>()->sprite = Sprite{"circle"};
  loop.RunFrame(1.0f / 60);
  ASSERT_TRUE(Read());
  EXPECT_GT(Pixel(50, 50)[0], 200) << "the circle's middle";
  EXPECT_LT(Pixel(50, 50)[1], 40);
  EXPECT_LT(Pixel(27, 27)[0], 40) << "outside the circle, inside its square";
  EXPECT_GT(Pixel(50, 73)[0], 200) << "inside, near its top edge";
}

TEST_F(UiDrawingTest, TheNullRendererCountsBatchedOverlayDrawCalls) {
  Build(PlatformMode::Null, RenderBackendKind::Null);
  loop.RunFrame(1.0f / 60);
  // The four images share the sprite atlas: one call; the text has its own texture: one more.
  EXPECT_EQ(renderer->Stats().overlayDrawCalls, 2);
  scene.Find("Label")->GetComponent<Text>()->SetEnabled(false);
  loop.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer->Stats().overlayDrawCalls, 1);
  scene.Find("Hud")->GetComponent<Canvas>()->SetDrawing(false);
  loop.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer->Stats().overlayDrawCalls, 0);
}

// A full-screen opaque image (a fade at full black) hides the 3D picture: the renderer draws none of
// it, and draws it again as soon as the image lets anything through.
TEST_F(UiDrawingTest, AnOpaqueFullScreenImageHidesThe3DPictureWhichIsThenNotDrawn) {
  Build(PlatformMode::Null, RenderBackendKind::Null);
  SceneObject& cam = scene.CreateObject("Camera");
  cam.GetTransform().SetPosition({0, 1, -5});
  cam.AddComponent<Camera>();
  SceneObject& box = scene.CreateObject("Box");
  box.GetTransform().SetPosition({0, 1, 0});
  box.AddComponent<MeshRenderer>();
  Image& background = *scene.Find("Background")->GetComponent<Image>();
  loop.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer->Stats().meshDrawCalls, 0);
  EXPECT_EQ(renderer->Stats().views, 0);
  EXPECT_GT(renderer->Stats().overlayDrawCalls, 0);
  background.color.a = 0.999f;
  loop.RunFrame(1.0f / 60);
  EXPECT_GT(renderer->Stats().meshDrawCalls, 0);
  EXPECT_EQ(renderer->Stats().views, 1);
  background.color.a = 1;
  scene.Find("Hud")->GetComponent<Canvas>()->SetDrawing(false);
  loop.RunFrame(1.0f / 60);
  EXPECT_GT(renderer->Stats().meshDrawCalls, 0) << "a layer not drawn hides nothing";
}

// Which quads hide everything beneath them, on a 320 x 180 screen.
TEST(UiDrawCommandCover, OnlyAPlainOpaqueUprightQuadOverEveryPixelCoversTheScreen) {
  auto quad = [](Rect r) {
    UiDrawCommand c;
    c.rect = r;
    c.color = {0, 0, 0, 1};
    return c;
  };
  const Vec2 screen{320, 180};
  struct Case {
    const char* what;
    UiDrawCommand cmd;
    bool covers;
  };
  std::vector<Case> cases;
  cases.push_back({"the whole screen", quad({0, 0, 320, 180}), true});
  cases.push_back({"past the edges", quad({-10, -10, 340, 200}), true});
  cases.push_back({"one pixel short", quad({0, 0, 319, 180}), false});
  UiDrawCommand c = quad({0, 0, 320, 180});
  c.color.a = 0.99f;
  cases.push_back({"see-through", c, false});
  c = quad({0, 0, 320, 180});
  c.sprite = "rounded";
  cases.push_back({"a sprite with transparent corners", c, false});
  c = quad({0, 0, 320, 180});
  c.type = ImageType::Filled;
  cases.push_back({"a fill", c, false});
  c = quad({0, 0, 320, 180});
  c.kind = UiDrawCommand::Kind::Text;
  cases.push_back({"a text", c, false});
  c = quad({0, 0, 320, 180});
  c.clip = Rect{0, 0, 160, 180};
  cases.push_back({"clipped to half", c, false});
  c = quad({-200, -200, 720, 580});
  c.toPixels = UiMatrix::Translate({160, 90}) * UiMatrix::Rotate(30) * UiMatrix::Translate({-160, -90});
  cases.push_back({"turned", c, false});
  for (const Case& k : cases) EXPECT_EQ(k.cmd.CoversScreen(screen), k.covers) << k.what;
}

}  // namespace
}  // namespace nl::test
