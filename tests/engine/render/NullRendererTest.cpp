/*
 * Runs whole frames against a renderer that produces no pixels and checks what it decided to draw.
 * Each test arranges a scene through RenderTestScene, advances it with Frame and reads the outcome
 * from the frame statistics, the last plan or the renderer's own queries. Counts and plans
 * describe the last frame that ran, so a changed scene needs another Frame before it is checked.
 * No state passes between tests, because each one builds its own scene.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/render/RenderModule.h"

namespace nl {
namespace {

using test::RenderTestScene;

// The sun casts no shadows here, so the total is just three box draws plus the composite: 3 + 1 =
// 4. The culled box adds neither a draw nor triangles, which leaves 3 boxes of 12 triangles, 36 in
// all.
TEST(NullRenderer, CountsADrawPerVisibleDynamicShapeAndOneComposite) {
  RenderTestScene t;
  t.AddCamera();
  t.AddSun();
  for (int i = 0; i < 3; ++i) t.AddBox({static_cast<float>(i) - 1, 1, 0});
  t.AddBox({0, 1, -20});  // behind the camera
  t.Frame();
  EXPECT_EQ(t.Stats().views, 1);
  EXPECT_EQ(t.Stats().meshDrawCalls, 3);
  EXPECT_EQ(t.Stats().culled, 1);
  EXPECT_EQ(t.Stats().postDrawCalls, 1);
  EXPECT_EQ(t.Stats().drawCalls, 4);
  EXPECT_EQ(t.renderer->DrawCallsLastFrame(), 4);
  EXPECT_EQ(t.Stats().triangles, 36);
}

// Culling has to use the shape's current world bounds, built from the parent's transform, the
// centre offset and the size. Each step changes one of these and runs a frame, so bounds left over
// from an earlier frame would give the wrong answer.
TEST(NullRenderer, CullingFollowsAShapeThatIsCarriedOffsetOrResized) {
  RenderTestScene t;
  t.AddCamera();  // at z = -5, looking along +z
  SceneObject& carrier = t.scene.CreateObject("Carrier");
  MeshRenderer& box = t.AddBox({0, 1, 0});
  box.Object().SetParent(&carrier);
  // Every call runs a frame first, so the answer reflects the edits made just before it. The box
  // is the only shape, so one mesh draw means it was seen.
  auto seen = [&] {
    t.Frame();
    return t.Stats().meshDrawCalls == 1;
  };
  EXPECT_TRUE(seen());
  carrier.GetTransform().SetPosition({0, 0, -20});  // behind the camera
  EXPECT_FALSE(seen());
  // The offset is added to the carried position: -20 + 20 puts the shape at z = 0, five units in
  // front of the camera.
  box.center = {0, 0, 20};  // the shape in front again, its object still behind
  EXPECT_TRUE(seen());
  box.center = {};
  EXPECT_FALSE(seen());
  // Centred at z = -20 with a half length of 20, the box spans z = -40 to 0 and so passes the
  // camera at z = -5.
  box.size = {1, 1, 40};  // long enough to reach into view
  EXPECT_TRUE(seen());
}

// The renderer keeps a moving renderer's draw item between frames; every field it was made from must
// make a new one when it changes.
TEST(NullRenderer, AKeptDrawItemFollowsMaterialTintScaleAndShape) {
  RenderTestScene t;
  t.AddCamera();
  MeshRenderer& box = t.AddBox({0, 1, 0});
  const MaterialLibrary& lib = Materials();
  // Runs a frame and returns a reference into the plan of that frame. The next call plans again,
  // so anything compared across calls must be copied out first, as the bounds and the triangle
  // count are below.
  auto item = [&]() -> const DrawItem& {
    t.Frame();
    EXPECT_EQ(t.renderer->LastPlan().items.size(), 1u);
    return t.renderer->LastPlan().items.front();
  };
  EXPECT_EQ(item().material, lib.Find("default")->index);
  box.material = MaterialName("dark_wood");
  EXPECT_EQ(item().material, lib.Find("dark_wood")->index);
  // An alpha below one is enough to make the item transparent; the material stays the same.
  box.color = {1, 0, 0, 0.5f};
  EXPECT_TRUE(item().transparent);
  EXPECT_EQ(item().tint, (Color{1, 0, 0, 0.5f}));
  box.Object().GetTransform().SetLocalScale({2, 2, 2});
  const Bounds scaled = item().bounds;
  // A box of size 1 under a scale of 2 gives world bounds 2 wide.
  EXPECT_NEAR(scaled.max.x - scaled.min.x, 2.0f, 1e-4f);
  const int boxTriangles = item().mesh->TriangleCount();
  box.shape = MeshShape::Sphere;
  EXPECT_GT(item().mesh->TriangleCount(), boxTriangles);
  // A name the library does not know falls back to the default material, so the shape is still
  // drawn.
  box.material = MaterialName("no such material");
  EXPECT_EQ(item().material, lib.Default().index);
}

TEST(NullRenderer, ShapesAddedHiddenOrDestroyedAtRunTimeChangeTheNextFramesCount) {
  RenderTestScene t;
  t.AddCamera();
  MeshRenderer& a = t.AddBox({-1, 1, 0});
  t.Frame();
  EXPECT_EQ(t.Stats().meshDrawCalls, 1);
  MeshRenderer& b = t.AddBox({1, 1, 0});
  t.Frame();
  EXPECT_EQ(t.Stats().meshDrawCalls, 2);
  a.SetEnabled(false);
  t.Frame();
  EXPECT_EQ(t.Stats().meshDrawCalls, 1);
  // Box a is still disabled at this point, so once b is gone the count falls to zero, not one.
  t.scene.Destroy(b.Object());
  t.Frame();  // gone at the end of this frame
  t.Frame();
  EXPECT_EQ(t.Stats().meshDrawCalls, 0);
  a.SetEnabled(true);
  t.Frame();
  EXPECT_EQ(t.Stats().meshDrawCalls, 1);
}

// Static shapes that share a material become one draw, while a dynamic shape keeps its own even
// when its material matches a batch. The batches are built by an explicit call once; after that,
// Frame alone has to notice shapes that are hidden, shown or added.
TEST(NullRenderer, MergesStaticShapesByMaterialAndRemergesWhenOneIsHidden) {
  RenderTestScene t;
  // Everything inside one cell of the batching grid.
  t.AddCamera({2.5f, 1, -8});
  MeshRenderer* walls[4];
  for (int i = 0; i < 4; ++i) walls[i] = &t.AddBox({static_cast<float>(i) + 1, 1, 1}, "wall_plaster", true);
  t.AddBox({2.5f, 0, 2}, "floor_wood", true, {4, 0.1f, 4});
  t.AddBox({2.5f, 2, 1}, "floor_wood");  // a dynamic one stays on its own
  t.renderer->BuildStaticBatches();
  t.Frame();
  // Four plaster walls make one batch and the static floor another; the dynamic floor_wood box is
  // the third draw. Merging keeps all the geometry, so six boxes still give 72 triangles.
  EXPECT_EQ(t.Stats().staticBatches, 2);
  EXPECT_EQ(t.Stats().meshDrawCalls, 3);
  EXPECT_EQ(t.Stats().triangles, 6 * 12);

  walls[1]->SetEnabled(false);
  t.Frame();
  // The plaster batch survives with three walls, so the draw count holds and only the 12 triangles
  // of the hidden wall go.
  EXPECT_EQ(t.Stats().meshDrawCalls, 3);
  EXPECT_EQ(t.Stats().triangles, 5 * 12);

  walls[1]->Object().SetActive(true);
  walls[1]->SetEnabled(true);
  SceneObject& late = t.scene.CreateObject("Late");
  late.GetTransform().SetPosition({3, 1, 3});
  MeshRenderer& lateWall = late.AddComponent<MeshRenderer>();
  lateWall.material = "wall_plaster";
  lateWall.isStatic = true;
  t.Frame();
  EXPECT_EQ(t.Stats().staticBatches, 2) << "a static shape added after the load joins its material's batch";
  // The wall shown again and the late one bring the total to seven boxes: five plaster, the static
  // floor and the dynamic box.
  EXPECT_EQ(t.Stats().triangles, 7 * 12);

  // Hiding goes both ways here, by inactive object and by disabled component. With no plaster
  // shape left its batch disappears, leaving the floor batch and the dynamic box.
  for (MeshRenderer* w : walls) w->Object().SetActive(false);
  lateWall.SetEnabled(false);
  t.Frame();
  EXPECT_EQ(t.Stats().staticBatches, 1);
  EXPECT_EQ(t.Stats().meshDrawCalls, 2);
}

TEST(NullRenderer, OnlyEnabledCamerasDrawAndTheMainCameraIsTheTaggedEnabledOne) {
  RenderTestScene t;
  Camera& menu = t.AddCamera({0, 1, -5}, {}, "Untagged");
  Camera& game = t.AddCamera({0, 1, -5}, {}, "MainCamera");
  t.AddBox({0, 1, 0});
  EXPECT_EQ(MainCamera(t.scene), &game);
  game.SetEnabled(false);
  // An enabled camera with another tag does not stand in as the main camera, yet the next frame
  // still draws its view. Code that asks for the main camera must therefore handle null even while
  // something is on screen.
  EXPECT_EQ(MainCamera(t.scene), nullptr);
  t.Frame();
  EXPECT_EQ(t.Stats().views, 1);
  menu.SetEnabled(false);
  t.Frame();
  EXPECT_EQ(t.Stats().views, 0);
  // Without a view even the composite is skipped, so the total is zero rather than one.
  EXPECT_EQ(t.Stats().drawCalls, 0);
  game.SetEnabled(true);
  menu.SetEnabled(true);
  menu.depth = 1;
  t.Frame();
  ASSERT_EQ(t.renderer->LastPlan().views.size(), 2u);
  // Each view draws the box for itself, so one shape seen by two cameras costs two mesh draws.
  EXPECT_EQ(t.Stats().meshDrawCalls, 2);
}

TEST(NullRenderer, QualityPresetsSetTheRenderScaleAndShadowsAndBloomAddsItsPasses) {
  RenderTestScene t(PlatformMode::Null, 1280, 720);
  Camera& cam = t.AddCamera();
  // Shadows must be switched on at the light, otherwise the shadow draw count would stay zero at
  // every level and the comparison in the loop would fail for presets that have a shadow map.
  t.AddSun().shadows = true;
  t.AddBox({0, 1, 0});
  t.AddBox({0, 0, 0}, "floor_wood", false, {10, 0.1f, 10});
  int previousWidth = 0;
  for (int level = 0; level < kQualityLevelCount; ++level) {
    t.renderer->SetQualityLevel(level);
    EXPECT_EQ(GetQualityLevel(t.scene), level);
    t.Frame();
    int w = 0, h = 0;
    ASSERT_TRUE(t.renderer->Backend().SceneTargetSize(w, h));
    EXPECT_EQ(w, t.Stats().renderWidth);
    // Levels are walked in rising order, so the width may stay level or grow but not shrink. The
    // last one must reach the full 1280.
    EXPECT_GE(w, previousWidth) << QualityName(level);
    previousWidth = w;
    EXPECT_EQ(t.Stats().shadowDrawCalls > 0, QualityPresetFor(level).shadowMapSize > 0) << QualityName(level);
  }
  EXPECT_EQ(previousWidth, 1280);
  t.renderer->SetQualityLevel(0);
  t.Frame();
  // The lowest preset renders at half scale: 1280 x 720 becomes 640 x 360.
  EXPECT_EQ(t.Stats().renderWidth, 640);
  EXPECT_EQ(t.Stats().renderHeight, 360);
  EXPECT_EQ(t.Stats().postDrawCalls, 1);

  BloomEffect& bloom = cam.Object().AddComponent<BloomEffect>();
  bloom.iterations = 2;
  t.Frame();
  // The composite is one draw, bloom adds one fixed draw and two more per iteration: 1 + 1 + 2 * 2
  // = 6.
  EXPECT_EQ(t.Stats().postDrawCalls, 1 + 1 + 2 * 2);
  bloom.SetEnabled(false);
  t.Frame();
  EXPECT_EQ(t.Stats().postDrawCalls, 1);

  t.renderer->SetQualityLevel(99);
  // A level above the range is clamped to the highest one rather than rejected.
  EXPECT_EQ(t.renderer->GetQualityLevel(), 5);
  EXPECT_STREQ(QualityName(5), "Fantastic");
  EXPECT_STREQ(QualityName(6), "");
}

TEST(NullRenderer, LoweredScreenResolutionLowersTheRenderedImage) {
  RenderTestScene t(PlatformMode::Null, 1920, 1080);
  t.AddCamera();
  t.renderer->SetQualityLevel(5);
  t.platform->SetResolution(1280, 720);
  t.Frame();
  // Level 5 renders at full scale, so the width is that of the chosen resolution. The drawable
  // keeps its 1920, which means the two sizes must not be used interchangeably.
  EXPECT_EQ(t.Stats().renderWidth, 1280);
  EXPECT_EQ(t.renderer->LastPlan().drawableWidth, 1920);
}

TEST(NullRenderer, DrawsNothingWhileTheAppIsInTheBackground) {
  RenderTestScene t;
  t.AddCamera();
  t.AddBox({0, 1, 0});
  // QueueBackground is reached through the concrete null platform, hence the cast. A queued change
  // already applies to the next frame, in both directions.
  auto* p = dynamic_cast<NullPlatform*>(t.platform);
  ASSERT_NE(p, nullptr);
  p->QueueBackground(true);
  t.Frame();
  EXPECT_EQ(t.Stats().drawCalls, 0);
  p->QueueBackground(false);
  t.Frame();
  EXPECT_EQ(t.Stats().meshDrawCalls, 1);
}

TEST(NullRenderer, FogAndAmbientComeFromRenderSettingsAndTheGameSwitchesFog) {
  RenderTestScene t;
  SceneObject& o = t.scene.CreateObject("RenderSettings");
  RenderSettings& s = o.AddComponent<RenderSettings>();  // enabled at once: copies the defaults
  s.fog = true;
  s.fogColor = {0.1f, 0.2f, 0.3f, 1};
  // Since the component copied the defaults when it was enabled, fields edited afterwards reach
  // the renderer only through Apply.
  s.Apply();
  EXPECT_TRUE(FogEnabled(t.scene));
  EXPECT_EQ(t.renderer->Environment().fogColor, (Color{0.1f, 0.2f, 0.3f, 1}));
  SetFog(t.scene, false);
  EXPECT_FALSE(FogEnabled(t.scene));
  Scene bare;  // no renderer: the helpers do nothing
  SetFog(bare, true);
  EXPECT_FALSE(FogEnabled(bare));
}

// Writes its id to a log shared with other overlays, so the log's order is the draw order. The log
// is borrowed and must outlive the overlay. Each call issues exactly one quad, which lets the test
// count overlay draws; the expected width of 320 is RenderTestScene's default window.
struct RecordingOverlay : RenderOverlay {
  std::vector<int>* log;
  int id;
  RecordingOverlay(std::vector<int>* l, int i) : log(l), id(i) {}
  void DrawOverlay(Renderer& r, const OverlayViewport& vp) override {
    log->push_back(id);
    EXPECT_EQ(vp.width, 320);
    EXPECT_FALSE(vp.gpu);
    r.DrawQuad2D(0, {10, 10, 50, 20}, Color::White());
  }
};

TEST(NullRenderer, OverlaysDrawAfterTheSceneInOrderAndTheir2DDrawsAreCounted) {
  RenderTestScene t;
  t.AddCamera();
  std::vector<int> log;
  RecordingOverlay dialogs(&log, 2), hud(&log, 1), debug(&log, 3);
  // Lower order values draw first and equal ones keep the order in which they were added. Hud at 0
  // leads, then dialogs and debug, both at 10, giving 1, 2, 3.
  t.renderer->AddOverlay(&dialogs, 10);
  t.renderer->AddOverlay(&hud, 0);
  t.renderer->AddOverlay(&debug, 10);
  t.Frame();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(t.Stats().overlayDrawCalls, 3);
  // There are no shapes in the scene, so the total is the composite plus one quad per overlay.
  EXPECT_EQ(t.Stats().drawCalls, 1 + 3);
  t.renderer->RemoveOverlay(&hud);
  log.clear();
  t.Frame();
  EXPECT_EQ(log, (std::vector<int>{2, 3}));
  // 2D calls outside a pass are ignored.
  t.renderer->DrawQuad2D(0, {0, 0, 1, 1});
  // The count is still that of the last frame, when two overlays were left.
  EXPECT_EQ(t.Stats().overlayDrawCalls, 2);
}

TEST(NullRenderer, KeepsTextureStateForTheUi) {
  RenderTestScene t;
  // Four bytes per pixel for 8 x 2 pixels make 64 bytes, exactly what the later 4 x 4 update needs
  // too, so one buffer serves both.
  std::vector<uint8_t> pixels(4 * 8 * 2, 255);
  TextureId id = t.renderer->CreateTexture(8, 2, pixels.data());
  ASSERT_NE(id, 0u);
  int w = 0, h = 0;
  ASSERT_TRUE(t.renderer->TextureSize(id, w, h));
  EXPECT_EQ(w, 8);
  EXPECT_TRUE(t.renderer->UpdateTexture(id, 4, 4, pixels.data()));
  ASSERT_TRUE(t.renderer->TextureSize(id, w, h));
  EXPECT_EQ(h, 4);
  t.renderer->DestroyTexture(id);
  EXPECT_FALSE(t.renderer->TextureSize(id, w, h));
  // An empty size yields id 0, the value that stands for no texture.
  EXPECT_EQ(t.renderer->CreateTexture(0, 4, pixels.data()), 0u);
  EXPECT_FALSE(WriteScreenshotPng(t.scene, "/tmp/never.png")) << "the null renderer has no pixels";
}

TEST(NullRenderer, PointLightsAreTheNearestInViewUpToThePresetsCount) {
  RenderTestScene t;
  t.AddCamera();
  for (int i = 0; i < 10; ++i) {
    SceneObject& o = t.scene.CreateObject("Lamp");
    // Lamps stand at z = 0, 3, 6 and so on up to 27, so their creation order is also their
    // distance order from the camera at z = -5.
    o.GetTransform().SetPosition({0, 2, static_cast<float>(i) * 3});
    Light& l = o.AddComponent<Light>();
    l.type = LightType::Point;
    l.range = 2;
  }
  t.renderer->SetQualityLevel(0);
  t.Frame();
  ASSERT_EQ(t.renderer->LastPlan().views.size(), 1u);
  const auto& lamps = t.renderer->LastPlan().views[0].pointLights;
  // The exact match needs a preset limit of no more than the ten lamps, and the index 1 read below
  // needs a limit of at least two.
  ASSERT_EQ(static_cast<int>(lamps.size()), QualityPresetFor(0).maxPointLights);
  EXPECT_FLOAT_EQ(lamps[0].position.z, 0);
  EXPECT_FLOAT_EQ(lamps[1].position.z, 3);
}

}  // namespace
}  // namespace nl
