/*
 * Checks the smooth curve behind the camera's bob, the two cycles that step through it, and how a
 * level's JSON sets the look and bob fields of the first-person controller. The curve is tested
 * alone first, and the bob test then works out its expected positions from it. The settings test
 * boots a room, loads an extra player into it, and compares either the resulting fields or the
 * start of the error.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/level/LevelLoader.h"
#include "game/movement/HeadBob.h"
#include "tests/game/movement/MovementFixture.h"

namespace nl::test {
namespace {

using game::BobCurve;
using game::HeadBob;

TEST(BobCurveTest, PassesThroughEveryKeySmoothlyAndHoldsOutside) {
  BobCurve c = BobCurve::Wave();
  EXPECT_FLOAT_EQ(c.Length(), 2.0f);
  for (Vec2 k : c.Keys()) EXPECT_FLOAT_EQ(c.Evaluate(k.x), k.y);
  // A straight line from 0 at time 0 to the peak of 1 at 0.5 would give exactly 0.5 here, so the
  // strict bound tells a smooth curve from a linear one.
  EXPECT_GT(c.Evaluate(0.25f), 0.5f);
  EXPECT_LT(c.Evaluate(0.25f), 1.0f);
  // A loop keeps its slope across the seam instead of pausing at the start.
  EXPECT_GT(c.Evaluate(0.01f), 0.015f);
  EXPECT_LT(c.Evaluate(1.99f), -0.015f);
  EXPECT_FLOAT_EQ(BobCurve({{0, 0}, {1, 1}}).Evaluate(0.5f), 0.5f);
  EXPECT_NEAR(c.Evaluate(0.5f - 1e-3f), c.Evaluate(0.5f + 1e-3f), 1e-4f) << "flat at the peak";
  EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(5), 0);
  // Two keys at time 1 are refused, and the five keys set before stay in place.
  EXPECT_FALSE(c.SetKeys({{0, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(c.Keys().size(), 5u);
  EXPECT_FLOAT_EQ(BobCurve().Evaluate(1), 0);
}

TEST(HeadBobTest, SwaysAndBouncesAroundTheCentreAndWrapsItsCycle) {
  Scene scene;
  SceneObject& cam = scene.CreateObject("cam");
  cam.GetTransform().SetLocalPosition({0.1f, 0.7f, 0.2f});
  HeadBob bob;
  bob.horizontalBobRange = 0.05f;
  bob.verticalBobRange = 0.08f;
  bob.verticalToHorizontalRatio = 2;
  bob.Setup(cam.GetTransform(), 2.0f);
  EXPECT_EQ(bob.Centre(), (Vec3{0.1f, 0.7f, 0.2f}));

  // Speed 2 over 0.25 s with an interval of 2 advances the sway by 0.25 and the bounce by 0.5.
  EXPECT_EQ(bob.DoHeadBob(2, 0.25f), (Vec3{0.1f, 0.7f, 0}));
  // The call above still returned the centre's x and y: the curve is read before the cycles
  // advance, so these values first show in the next position.
  EXPECT_FLOAT_EQ(bob.CycleX(), 0.25f);
  EXPECT_FLOAT_EQ(bob.CycleY(), 0.5f);
  Vec3 p = bob.DoHeadBob(2, 0.25f);
  EXPECT_FLOAT_EQ(p.x, 0.1f + bob.bobCurve.Evaluate(0.25f) * 0.05f);
  EXPECT_FLOAT_EQ(p.y, 0.7f + 0.08f);  // the bounce at the curve's peak
  EXPECT_EQ(p.z, 0);
  // Each step adds 50 * 0.25 / 2 = 6.25 to the sway and 12.5 to the bounce, several curve lengths
  // of 2, so taking off one length per step would let the cycles grow.
  for (int i = 0; i < 100; ++i) bob.DoHeadBob(50, 0.25f);
  EXPECT_LE(bob.CycleX(), 2.0f);
  EXPECT_LE(bob.CycleY(), 2.0f);
}

class MovementSettingsTest : public MovementFixture {
 protected:
  std::optional<std::string> LoadPlayer(const std::string& fpcFields) {
    LevelLoader loader(GetScene(), GetRuntime().Registry());
    return loader.LoadText(R"({"objects": [{"name": "P2", "components": {"FirstPersonController": )" + fpcFields +
                               "}}]}",
                           "player.json", ".");
  }
};

TEST_F(MovementSettingsTest, TheLevelSetsLookAndBobSettingsAndMistakesNameTheField) {
  BootRoom();
  auto err = LoadPlayer(R"({"m_MouseLook": {"smooth": true, "MaximumX": 60},
                            "m_HeadBob": {"verticalBobRange": 0.1, "bobCurve": [[0, 0], [1, 1], [2, 0]]}})");
  ASSERT_FALSE(err) << *err;
  auto& fpc = Get<game::FirstPersonController>("P2");
  EXPECT_TRUE(fpc.m_MouseLook.smooth);
  EXPECT_FLOAT_EQ(fpc.m_MouseLook.MaximumX, 60);
  // The level leaves this field out, so it keeps its default.
  EXPECT_FLOAT_EQ(fpc.m_MouseLook.MinimumX, -90);
  EXPECT_FLOAT_EQ(fpc.m_HeadBob.verticalBobRange, 0.1f);
  EXPECT_FLOAT_EQ(fpc.m_HeadBob.bobCurve.Length(), 2);

  struct Case {
    const char* fields;
    const char* message;
  };
  const Case cases[] = {
      {R"({"m_MouseLook": {"smoothness": 1}})",
       "player.json: /objects/0/components/FirstPersonController/m_MouseLook/smoothness: expected an object of "
       "look settings (\"clampVerticalRotation\", \"MinimumX\", \"MaximumX\", \"smooth\", \"smoothTime\"), got an "
       "unknown setting \"smoothness\""},
      {R"({"m_MouseLook": {"smooth": "yes"}})",
       "player.json: /objects/0/components/FirstPersonController/m_MouseLook/smooth: expected a bool, got \"yes\""},
      {R"({"m_HeadBob": {"bobCurve": [[0, 0], [0, 1]]}})",
       "player.json: /objects/0/components/FirstPersonController/m_HeadBob/bobCurve: expected an array of [time, "
       "value] keys in increasing time, got [[0,0],[0,1]]"},
      {R"({"m_FootstepSounds": ["footstep_wood1", "footstep_marble"]})",
       "player.json: /objects/0/components/FirstPersonController/m_FootstepSounds/1: expected"},
  };
  // Only the start of each error is compared, which lets the last case end at "expected".
  for (const Case& c : cases) {
    auto e = LoadPlayer(c.fields);
    ASSERT_TRUE(e) << c.fields;
    EXPECT_EQ(e->rfind(c.message, 0), 0u) << *e;
  }
}

}  // namespace
}  // namespace nl::test
