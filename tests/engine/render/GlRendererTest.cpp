// The GL backend on a real context (SDL's offscreen driver on Mesa): pixels are read back and checked.
#include <gtest/gtest.h>
#include <epoxy/gl.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "RenderTestScene.h"
#include "engine/render/Png.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/RenderModule.h"

namespace nl {
namespace {

using test::RenderTestScene;

struct Image {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  // x from the left, y from the bottom (as the screen is measured).
  Color At(int x, int y) const {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
};

float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Every case runs on a desktop GL context and on a GLES one, so the shaders are proven in both dialects.
class GlRendererTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    t = std::make_unique<RenderTestScene>(PlatformMode::Offscreen, 320, 180, RenderBackendKind::Auto, GetParam());
    if (!t->renderer->IsGpu()) GTEST_SKIP() << "no offscreen GL context here";
    if (t->platform->IsGles() != GetParam()) GTEST_SKIP() << "this machine offers no such context";
  }
  Image Read() {
    Image img;
    EXPECT_TRUE(t->renderer->ReadFrame(img.rgba, img.width, img.height));
    return img;
  }
  std::unique_ptr<RenderTestScene> t;
};

TEST_P(GlRendererTest, ALitBoxShowsItsMaterialAndItsSunnySideIsBrighter) {
  Camera& cam = t->AddCamera({0, 1.6f, -4}, {15, 0, 0});
  cam.backgroundColor = {0, 0, 0.2f, 1};
  t->AddSun({40, -60, 0}, 1.2f);  // from the upper left behind the camera: lights the box's front and its -x side
  MeshRenderer& box = t->AddBox({0, 1, 0}, "default", false, {1.5f, 1.5f, 1.5f});
  box.color = {1, 0.2f, 0.2f, 1};
  box.GetTransform().SetEulerAngles({0, 35, 0});  // show two faces
  t->renderer->SetQualityLevel(4);
  t->Frame();
  Image img = Read();
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 180);

  Color background = img.At(5, 175);
  EXPECT_LT(background.r, 0.05f);
  EXPECT_GT(background.b, 0.1f);

  // Find the reddest pixels: the box. It must be red, not grey or black.
  float bestLeft = 0, bestRight = 0;
  for (int y = 40; y < 140; ++y)
    for (int x = 60; x < 260; ++x) {
      Color c = img.At(x, y);
      if (c.r < 2 * c.g || c.r < 2 * c.b) continue;
      (x < 160 ? bestLeft : bestRight) = std::max(x < 160 ? bestLeft : bestRight, c.r);
    }
  EXPECT_GT(std::max(bestLeft, bestRight), 0.3f) << "the box is lit and red";
  EXPECT_GT(std::fabs(bestLeft - bestRight), 0.05f) << "its two faces get different light";
  EXPECT_GT(t->Stats().meshDrawCalls, 0);
}

TEST_P(GlRendererTest, TheImageIsNotMirroredOrUpsideDown) {
  Camera& cam = t->AddCamera({0, 0, -5});
  cam.backgroundColor = {0, 0, 0, 1};
  t->AddBox({2, 0, 0}, "lamp_glow", false, {0.5f, 0.5f, 0.5f});    // right
  t->AddBox({0, 1.2f, 0}, "moon_window", false, {0.5f, 0.5f, 0.5f});  // up
  t->Frame();
  Image img = Read();
  EXPECT_GT(Luma(img.At(160 + 64, 90)), 0.3f);
  EXPECT_LT(Luma(img.At(160 - 64, 90)), 0.05f);
  EXPECT_GT(img.At(160, 90 + 39).b, 0.15f);
  EXPECT_LT(Luma(img.At(160, 90 - 39)), 0.05f);
}

TEST_P(GlRendererTest, FogTurnsFarSurfacesTowardsTheFogColour) {
  Camera& cam = t->AddCamera({0, 1, -3});
  cam.backgroundColor = {0, 0, 0, 1};
  cam.farClipPlane = 200;
  t->AddSun({30, 0, 0});
  MeshRenderer& wall = t->AddBox({0, 1, 60}, "default", false, {200, 100, 1});
  wall.color = {1, 1, 1, 1};
  t->renderer->Environment().ambientColor = {1, 1, 1, 1};
  t->Frame();
  Color clear = Read().At(160, 90);
  SetFog(t->scene, true);
  t->renderer->Environment().fogColor = {0, 1, 0, 1};
  t->renderer->Environment().fogMode = FogMode::Linear;
  t->renderer->Environment().fogStart = 1;
  t->renderer->Environment().fogEnd = 20;
  t->Frame();
  Color fogged = Read().At(160, 90);
  EXPECT_GT(clear.r, 0.5f);
  EXPECT_LT(fogged.r, 0.05f);
  EXPECT_GT(fogged.g, 0.6f);
}

TEST_P(GlRendererTest, BloomMakesLightBleedAroundABrightLamp) {
  Camera& cam = t->AddCamera({0, 1, -4});
  cam.backgroundColor = {0, 0, 0, 1};
  t->AddBox({0, 1, 0}, "lamp_glow", false, {0.4f, 0.4f, 0.4f});
  t->Frame();
  Image plain = Read();
  cam.Object().AddComponent<BloomEffect>().intensity = 1.5f;
  t->Frame();
  Image bloomed = Read();
  // Just outside the lamp's edge (the lamp spans about 16 pixels around the centre).
  Color before = plain.At(160 + 14, 90), after = bloomed.At(160 + 14, 90);
  EXPECT_LT(Luma(before), 0.05f);
  EXPECT_GT(Luma(after), Luma(before) + 0.03f);
  EXPECT_EQ(t->Stats().postDrawCalls, 1 + 2 * 2 + 1);
}

TEST_P(GlRendererTest, QualityChangesTheRenderTargetAndParticlesShowMoreAtHighQuality) {
  Camera& cam = t->AddCamera({0, 1, -3});
  cam.backgroundColor = {0, 0, 0, 1};
  float glow[2] = {};
  int levels[2] = {0, 5};
  for (int k = 0; k < 2; ++k) {
    t->renderer->SetQualityLevel(levels[k]);
    SceneObject& o = t->scene.CreateObject("EnemyParticles");
    o.GetTransform().SetPosition({0, 1, 0});
    ParticleEffect& p = o.AddComponent<ParticleEffect>();
    p.rate = 400;
    p.maxParticles = 200;
    p.lifetime = 10;
    p.startSpeed = 0;
    p.gravity = {0, 0, 0};
    p.startColor = p.endColor = {1, 1, 1, 0.4f};
    for (int i = 0; i < 40; ++i) t->Frame(0.02f);
    int w = 0, h = 0;
    ASSERT_TRUE(t->renderer->Backend().SceneTargetSize(w, h));
    EXPECT_EQ(w, levels[k] == 0 ? 160 : 320);
    Image img = Read();
    for (int y = 60; y < 120; ++y)
      for (int x = 120; x < 200; ++x) glow[k] += Luma(img.At(x, y));
    t->scene.Destroy(o);
    t->Frame();
  }
  EXPECT_GT(glow[1], glow[0] * 1.5f);
}

TEST_P(GlRendererTest, CountsTheSameDrawCallsAsTheNullBackend) {
  t->AddCamera({0, 2, -6}, {10, 0, 0});
  t->AddSun().shadows = true;
  for (int i = 0; i < 5; ++i) t->AddBox({static_cast<float>(i) - 2, 0.5f, 0}, i % 2 ? "floor_wood" : "metal", i < 3);
  t->AddBox({0, 0, 0}, "glass", false, {1, 2, 0.1f});
  t->renderer->BuildStaticBatches();
  t->renderer->SetQualityLevel(5);
  t->Frame();
  RenderStats gl = t->Stats();
  RenderStats counted;
  CountSceneDrawCalls(t->renderer->LastPlan(), counted);
  counted.drawCalls = counted.shadowDrawCalls + counted.meshDrawCalls + counted.particleDrawCalls + counted.postDrawCalls;
  EXPECT_EQ(gl.shadowDrawCalls, counted.shadowDrawCalls);
  EXPECT_EQ(gl.meshDrawCalls, counted.meshDrawCalls);
  EXPECT_EQ(gl.postDrawCalls, counted.postDrawCalls);
  EXPECT_EQ(gl.triangles, counted.triangles);
  EXPECT_EQ(gl.drawCalls, counted.drawCalls);
  EXPECT_GT(gl.shadowDrawCalls, 0);
}

// Parts merged under the object they move with look as they do drawn one by one: the same door with its
// parts made objects of their own (at the same world poses) gives the same picture, at rest (its meshes
// in the static batches) and while it swings (its own merged draws at its pose), shadows included.
TEST_P(GlRendererTest, MergedPartsOfAMovingObjectLookAsTheyDoDrawnOneByOne) {
  struct Part {
    Vec3 at, euler, size;
    const char* material;
    Color color;
  };
  const Part parts[] = {
      {{0, 0, 0}, {0, 0, 0}, {1.2f, 1.8f, 0.08f}, "door_wood", {1, 1, 1, 1}},
      {{0, 0.5f, -0.07f}, {0, 0, 8}, {1.0f, 0.15f, 0.05f}, "dark_wood", {1, 0.8f, 0.7f, 1}},
      {{0, -0.4f, -0.07f}, {0, 0, -8}, {1.0f, 0.15f, 0.05f}, "dark_wood", {0.7f, 0.9f, 1, 1}},
      {{0.45f, 0, -0.12f}, {30, 0, 0}, {0.08f, 0.08f, 0.15f}, "dark_metal", {1, 1, 1, 1}},
  };
  const bool gles = GetParam();
  // The picture of the door at `angle` degrees; `swingFrom`: it turned from there in the frame before.
  auto picture = [&](bool merged, float angle, std::optional<float> swingFrom) {
    t.reset();  // one window and context at a time
    t = std::make_unique<RenderTestScene>(PlatformMode::Offscreen, 320, 180, RenderBackendKind::Auto, gles);
    t->AddCamera({0.5f, 1.6f, -3}, {12, -8, 0}).backgroundColor = {0, 0, 0.1f, 1};
    t->AddSun({35, -50, 0}, 1.1f).shadows = true;
    t->AddBox({2, -0.05f, 2}, "floor_wood", true, {8, 0.1f, 8});
    SceneObject& door = t->scene.CreateObject("Door");
    door.GetTransform().SetPosition({0, 1, 0.5f});
    door.GetTransform().SetEulerAngles({0, swingFrom.value_or(angle), 0});
    std::vector<SceneObject*> objects;
    for (const Part& p : parts) {
      SceneObject& o = t->scene.CreateObject("Part", &door);
      o.GetTransform().SetLocalPosition(p.at);
      o.GetTransform().SetLocalEulerAngles(p.euler);
      MeshRenderer& r = o.AddComponent<MeshRenderer>();
      r.size = p.size;
      r.material = p.material;
      r.color = p.color;
      objects.push_back(&o);
    }
    if (!merged) {
      door.GetTransform().SetEulerAngles({0, angle, 0});
      for (SceneObject* o : objects) o->SetParent(nullptr);  // the same world poses, each its own object
    }
    t->renderer->SetQualityLevel(4);
    t->renderer->BuildStaticBatches();
    t->Frame();
    if (swingFrom) {
      door.GetTransform().SetEulerAngles({0, angle, 0});
      t->Frame();
    }
    return Read();
  };
  for (bool swinging : {false, true}) {
    SCOPED_TRACE(swinging ? "swinging" : "at rest");
    const Image alone = picture(false, 25, std::nullopt);
    const Image merged = picture(true, 25, swinging ? std::optional<float>(20) : std::nullopt);
    ASSERT_EQ(alone.rgba.size(), merged.rgba.size());
    int differ = 0, door = 0;
    for (size_t i = 0; i < alone.rgba.size(); i += 4) {
      int d = 0;
      for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(alone.rgba[i + k] - merged.rgba[i + k]));
      if (d > 2) ++differ;
      if (alone.rgba[i] > alone.rgba[i + 2] + 20) ++door;  // warm wood, not the blue-black background
    }
    EXPECT_GT(door, 2000) << "the door and floor fill a good part of the picture";
    EXPECT_LE(differ, 8) << "pixels differing by more than 2 levels (a few edge pixels may)";
  }
}

struct QuadOverlay : RenderOverlay {
  TextureId texture = 0;
  void DrawOverlay(Renderer& r, const OverlayViewport& vp) override {
    EXPECT_TRUE(vp.gpu);
    r.DrawQuad2D(0, {0, 0, 40, 20}, {0, 1, 0, 1});      // bottom-left corner, green
    r.DrawQuad2D(texture, {280, 160, 40, 20});          // top-right, the texture's colours
    r.PushClipRect({100, 0, 20, 180});
    r.DrawQuad2D(0, {0, 80, 320, 20}, {1, 1, 1, 1});    // a white band, clipped to x 100..120
    r.PopClipRect();
  }
};

TEST_P(GlRendererTest, OverlaysDrawInScreenPixelsFromTheBottomLeftWithTexturesAndClipping) {
  Camera& cam = t->AddCamera();
  cam.backgroundColor = {0, 0, 0, 1};
  QuadOverlay overlay;
  // A 2 x 1 texture: red on the left, blue on the right.
  const uint8_t pixels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
  overlay.texture = t->renderer->CreateTexture(2, 1, pixels, {.linear = false});
  t->renderer->AddOverlay(&overlay);
  t->Frame();
  t->renderer->RemoveOverlay(&overlay);
  Image img = Read();
  EXPECT_GT(img.At(5, 5).g, 0.9f);
  EXPECT_LT(img.At(5, 30).g, 0.1f);
  EXPECT_GT(img.At(285, 170).r, 0.9f);
  EXPECT_GT(img.At(315, 170).b, 0.9f);
  EXPECT_GT(img.At(110, 90).r, 0.9f);
  EXPECT_LT(img.At(90, 90).r, 0.1f);
  EXPECT_LT(img.At(130, 90).r, 0.1f);
  EXPECT_EQ(t->Stats().overlayDrawCalls, 3);
}

TEST_P(GlRendererTest, TheScreenshotIsAPngOfTheFinalFrame) {
  t->AddCamera().backgroundColor = {1, 0, 0, 1};
  t->Frame();
  std::string path = (std::filesystem::temp_directory_path() / "nightlatch-shot-test.png").string();
  ASSERT_TRUE(WriteScreenshotPng(t->scene, path));
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  auto be = [&](size_t at) { return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]; };
  EXPECT_EQ(be(16), 320);
  EXPECT_EQ(be(20), 180);
  // Inflate the image data and check the first pixel is the camera's red (dimmed a little at the edge).
  size_t at = 8;
  std::vector<uint8_t> idat;
  while (at + 8 <= bytes.size()) {
    uint32_t len = static_cast<uint32_t>(be(at));
    std::string type(bytes.begin() + static_cast<long>(at) + 4, bytes.begin() + static_cast<long>(at) + 8);
    if (type == "IDAT") idat.insert(idat.end(), bytes.begin() + static_cast<long>(at) + 8, bytes.begin() + static_cast<long>(at + 8 + len));
    at += 12 + len;
  }
  std::vector<uint8_t> raw((320 * 4 + 1) * 180);
  uLongf rawSize = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &rawSize, idat.data(), idat.size()), Z_OK);
  EXPECT_EQ(rawSize, raw.size());
  EXPECT_EQ(raw[0], 0);  // row filter
  EXPECT_GT(raw[1], 200);
  EXPECT_LT(raw[2], 10);
  std::remove(path.c_str());
}

// Texture detail: a pattern is uploaded only from the finest level drawn. Coming back to a detail
// shows the same picture whichever way the texture got there (made on the CPU from the full pattern,
// or the GPU's mip chain of a finer upload), and a finer detail than uploaded is made and shown.
TEST_P(GlRendererTest, TextureDetailShowsTheSamePatternWhicheverDetailCameFirst) {
  // Close above a wooden floor: each texel of the full pattern covers about two pixels.
  Camera& cam = t->AddCamera({0, 1.25f, 0}, {90, 0, 0});
  cam.backgroundColor = {0, 0, 0, 1};
  t->AddSun({70, 20, 0}, 1.2f);
  t->AddBox({0, 0.5f, 0}, "floor_wood", false, {3, 1, 3});
  auto fineDetail = [](const Image& img) {  // how much neighbouring pixels differ
    double sum = 0;
    for (int y = 20; y < 160; ++y)
      for (int x = 40; x < 280; ++x) sum += std::abs(Luma(img.At(x, y)) - Luma(img.At(x + 1, y)));
    return sum;
  };
  auto maxDifference = [](const Image& a, const Image& b) {
    int most = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) most = std::max(most, std::abs(a.rgba[i] - b.rgba[i]));
    return most;
  };
  t->renderer->SetQualityLevel(3);  // "Good": the finest level dropped
  t->Frame();
  Image coarse = Read();
  t->renderer->SetQualityLevel(4);  // the full pattern: made again on a worker, drawn once ready
  t->Frame();
  Image fine = Read();
  for (int i = 0; i < 200 && maxDifference(fine, coarse) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    t->Frame();
    fine = Read();
  }
  EXPECT_GT(fineDetail(fine), fineDetail(coarse) * 1.05);
  t->renderer->SetQualityLevel(3);
  t->Frame();
  Image again = Read();
  EXPECT_LE(maxDifference(again, coarse), 3) << "the CPU's halving and the GPU's mip level agree";
  EXPECT_GT(maxDifference(again, fine), 3);
}

// Without readable frames the picture goes straight into the window, and it is the same picture.
// (The offscreen driver's window is one buffer: what was drawn stays there after the swap.)
TEST_P(GlRendererTest, APictureDrawnStraightIntoTheWindowIsTheOneTheFinalImageHeld) {
  Camera& cam = t->AddCamera({0, 1.6f, -4}, {15, 0, 0});
  cam.backgroundColor = {0, 0, 0.3f, 1};
  cam.Object().AddComponent<BloomEffect>();
  t->AddSun({40, -60, 0}, 1.2f).shadows = true;
  t->AddBox({0, 1, 0}, "floor_wood", false, {1.5f, 1.5f, 1.5f});
  QuadOverlay overlay;
  const uint8_t pixels[4] = {255, 200, 0, 255};
  overlay.texture = t->renderer->CreateTexture(1, 1, pixels);
  t->renderer->AddOverlay(&overlay);
  t->renderer->SetQualityLevel(4);
  auto window = [] {
    Image img{std::vector<uint8_t>(320 * 180 * 4), 320, 180};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL's rows start at the bottom; Image's at the top.
    for (int y = 0; y < 90; ++y)
      std::swap_ranges(img.rgba.begin() + y * 1280, img.rgba.begin() + (y + 1) * 1280, img.rgba.begin() + (179 - y) * 1280);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
  };
  t->Frame();
  Image kept = Read();
  ASSERT_EQ(window().rgba, kept.rgba) << "with readable frames the window receives the final image";
  auto& gl = dynamic_cast<GlRenderBackend&>(t->renderer->Backend());
  gl.SetReadableFrames(false);
  t->Frame();
  std::vector<uint8_t> none;
  int w = 0, h = 0;
  EXPECT_FALSE(t->renderer->ReadFrame(none, w, h));
  Image direct = window();
  EXPECT_EQ(direct.rgba, kept.rgba);
  EXPECT_GT(direct.At(285, 170).r, 0.9f);  // the overlay's quad
  t->renderer->RemoveOverlay(&overlay);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlRendererTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles3" : "DesktopGl"; });

}  // namespace
}  // namespace nl
