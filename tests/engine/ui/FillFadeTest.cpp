/*
 * Checks partial fills and timed fades of UI images. The FillTest cases need no scene: on a unit
 * square with y up they compare FillCovers, which answers for one point, with FillPolygon, which
 * gives the outline to draw. The FillFadeTest cases load a small layout, change an Image, run
 * frames, then read the widget and the draw command made from it. A timed fade moves when a Frame
 * runs, so the order of calls and frames matters.
 */
#include <cmath>

#include "engine/ui/UiGeometry.h"
#include "tests/engine/ui/UiFixture.h"

namespace nl::test {
namespace {

// The shoelace sum. With y up it is positive for a counter-clockwise outline, so comparing it with
// the fill amount checks the winding as well as the size.
float Area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
  return a / 2;
}

// Counts the edges that a ray from p towards larger x crosses; an odd count means inside. Level
// edges fail the first test, so the division never meets a zero height.
bool InPolygon(const std::vector<Vec2>& poly, Vec2 p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

TEST(FillTest, TheFilledShapeCoversTheFillAmountFromItsOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 inside, outside;
  };
  using M = FillMethod;
  // Radial origins 0, 1, 2 and 3 start at the bottom, right, top and left. Clockwise from the
  // right, 0.875 leaves out the last 45 degrees, just above the right-hand middle; (0.9, 0.6) lies
  // about 14 degrees up from the centre, so it is outside.
  const Case cases[] = {
      {M::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
      {M::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
      {M::Vertical, 0, true, 0.6f, {0.5f, 0.5f}, {0.5f, 0.7f}},
      {M::Vertical, 1, true, 0.25f, {0.5f, 0.9f}, {0.5f, 0.7f}},
      // From the bottom clockwise, a quarter is the bottom-left quadrant.
      {M::Radial360, 0, true, 0.25f, {0.2f, 0.3f}, {0.8f, 0.3f}},
      {M::Radial360, 0, false, 0.25f, {0.8f, 0.3f}, {0.2f, 0.3f}},
      {M::Radial360, 2, true, 0.5f, {0.8f, 0.6f}, {0.2f, 0.6f}},
      {M::Radial360, 3, false, 0.1f, {0.1f, 0.45f}, {0.1f, 0.55f}},
      {M::Radial360, 1, true, 0.875f, {0.9f, 0.3f}, {0.9f, 0.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
    EXPECT_TRUE(FillCovers(c.method, c.origin, c.clockwise, c.amount, c.inside));
    EXPECT_FALSE(FillCovers(c.method, c.origin, c.clockwise, c.amount, c.outside));
    // The triangles drawn are exactly the covered part.
    std::vector<Vec2> poly = FillPolygon(c.method, c.origin, c.clockwise, c.amount);
    // A radial fill goes by angle, so its area is the amount only at whole eighths of a turn.
    if (c.method != M::Radial360 || c.amount * 8 == std::floor(c.amount * 8)) {
      EXPECT_NEAR(Area(poly), c.amount, 1e-4);
    }
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        // The offsets keep samples off the straight edges, where rounding could make the two tests
        // disagree: columns fall at 0.275 and 0.325 around an edge at 0.3, and no row falls on
        // 0.5.
        Vec2 p{(x + 0.5f) / 20, (y + 0.37f) / 20};
        EXPECT_EQ(InPolygon(poly, p), FillCovers(c.method, c.origin, c.clockwise, c.amount, p)) << p.x << "," << p.y;
      }
  }
  EXPECT_TRUE(FillPolygon(FillMethod::Radial360, 0, true, 0).empty());
  EXPECT_NEAR(Area(FillPolygon(FillMethod::Radial360, 0, true, 1)), 1, 1e-6);
}

TEST(FillTest, SlicedImagesKeepTheirCornersAtTheBorderSize) {
  UiDrawCommand cmd;
  cmd.type = ImageType::Sliced;
  cmd.rect = {0, 0, 400, 100};
  cmd.border = 24;
  cmd.toPixels = UiMatrix::Scale({2, 2});
  std::vector<UiVertex> v;
  Tessellate(cmd, {0, 0, 1, 1}, 0.375f, v);
  ASSERT_EQ(v.size(), 54u);  // nine quads
  // The first quad is the bottom-left corner: 24 units = 48 pixels square, whatever the stretch.
  EXPECT_EQ(v[2].position, (Vec2{48, 48}));
  // Texture v runs downwards here, so the bottom edge has v = 1 and the inner corner of the border
  // lies at 1 - 0.375 = 0.625.
  EXPECT_EQ(v[2].uv, (Vec2{0.375f, 1 - 0.375f}));
}

class FillFadeTest : public UiFixture {
 protected:
  void SetUp() override {
    Load(R"(
      {"name": "Hud", "components": {"Canvas": {}}, "children": [
        {"name": "FadeImage", "components": {"Image": {"color": [0, 0, 0, 0.8], "raycastTarget": false}}},
        {"name": "UnlockProgessImage", "components": {)" + Rect_(640, 360, 100, 100) + R"(,
          "Image": {"sprite": "ring", "type": "filled", "fillMethod": "radial360", "fillAmount": 0}}}
      ]}
    )");
  }
};

TEST_F(FillFadeTest, FillAmountsAreDrawnClampedAndAnEmptyFillDrawsNothing) {
  Image* bar = Get<Image>("UnlockProgessImage");
  Frame();
  EXPECT_FALSE(Drawn("UnlockProgessImage"));
  // The game's hold-to-unlock: 0.4 per second, complete at 1.
  int frames = 0;
  while (bar->FillAmount() < 1) {
    bar->SetFillAmount(bar->FillAmount() + 0.4f / 60);
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 150, 1);  // 2.5 s
  // The last step may overshoot 1, so this exact match needs SetFillAmount to clamp.
  EXPECT_EQ(bar->FillAmount(), 1);
  bar->fillAmount = 1.7f;  // written directly: drawn as full
  Frame();
  ASSERT_TRUE(Drawn("UnlockProgessImage"));
  EXPECT_EQ(Drawn("UnlockProgessImage")->fillAmount, 1);
  EXPECT_EQ(Drawn("UnlockProgessImage")->type, ImageType::Filled);
  EXPECT_EQ(Drawn("UnlockProgessImage")->sprite, "ring");
}

TEST_F(FillFadeTest, ACrossFadeRunsOnTheClockOncePerFrameAndEndsOnTime) {
  Image* fade = Get<Image>("FadeImage");
  fade->CrossFadeAlpha(0, 2);
  EXPECT_EQ(fade->Alpha(), 1);  // the first step comes with the next frame
  Frame(60);
  EXPECT_NEAR(fade->Alpha(), 0.5f, 1e-4);
  // The fade multiplies the image's own alpha and leaves it unchanged: 0.8 x 0.5 = 0.4 is drawn.
  EXPECT_NEAR(Drawn("FadeImage")->color.a, 0.8f * 0.5f, 1e-4);
  Frame(59);
  EXPECT_TRUE(fade->Fading());
  Frame();
  EXPECT_EQ(fade->Alpha(), 0);  // 120 frames of 1/60 s
  EXPECT_FALSE(fade->Fading());
  EXPECT_EQ(scene.Routines().Count(), 0u);

  // A new fade starts from where the old one got to and replaces it.
  fade->CrossFadeAlpha(1, 2);
  Frame(30);
  EXPECT_NEAR(fade->Alpha(), 0.25f, 1e-4);
  // From 0.25 to 0.75 in 60 frames, so 30 frames give 0.5. The replaced fade would still have 30
  // frames to run at the end, and the routine count of 0 shows that it is gone.
  fade->CrossFadeAlpha(0.75f, 1);
  Frame(30);
  EXPECT_NEAR(fade->Alpha(), 0.5f, 1e-4);
  Frame(30);
  EXPECT_EQ(fade->Alpha(), 0.75f);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST_F(FillFadeTest, FadesOfNoDurationOrOnInactiveObjectsHappenAtOnce) {
  Image* fade = Get<Image>("FadeImage");
  fade->CrossFadeAlpha(0, 0);
  EXPECT_EQ(fade->Alpha(), 0);
  // An inactive object takes the target alpha at once, even with a duration of 2 seconds.
  scene.Find("FadeImage")->SetActive(false);
  fade->CrossFadeAlpha(1, 2);
  EXPECT_EQ(fade->Alpha(), 1);
  EXPECT_FALSE(fade->Fading());
}

TEST_F(FillFadeTest, AFadeEndsWithItsObject) {
  Get<Image>("FadeImage")->CrossFadeAlpha(0, 2);
  Frame();
  scene.Destroy(*scene.Find("FadeImage"));
  Frame(3);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

// A fade started from a component's Update takes its first step in that same frame.
class FadeOnStart : public ComponentOf<FadeOnStart> {
 public:
  void Update() override {
    // The flag matters: a fade restarted in each Update would begin again from the current alpha
    // and lose just a sixtieth of what is left per frame, never reaching 0 on time.
    if (!started) Object().GetComponent<Image>()->CrossFadeAlpha(0, 1);
    started = true;
  }
  bool started = false;
};

TEST_F(FillFadeTest, AFadeStartedInUpdateStepsInTheSameFrame) {
  Image* fade = Get<Image>("FadeImage");
  scene.Find("FadeImage")->AddComponent<FadeOnStart>();
  Frame();
  EXPECT_NEAR(fade->Alpha(), 1 - 1.0f / 60, 1e-5);
  Frame(59);
  EXPECT_EQ(fade->Alpha(), 0);
}

}  // namespace
}  // namespace nl::test
