// The prize wheel: the sector under the pointer at rest, a spin from the menu to the paid prize, and a
// spin that goes on while the dialog is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "game/services/PrizeWheel.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/MenuManager.h"
#include "tests/game/services/ServicesFixture.h"

namespace nl::test {
namespace {

using game::GameplayControls;
using game::MenuManager;
using game::PrizeWheel;

class Wheel : public ServicesFixture {
 protected:
  PrizeWheel& W() { return Get<PrizeWheel>("PrizeWheelFonasImage"); }
  Transform& WheelImage() { return Obj("WheelImage").GetTransform(); }
  void RestAt(float degrees) { WheelImage().SetRotation(Quat::FromEuler(0, 0, degrees)); }
  // Runs until the spin has stopped and its prize dialog is up (or `limit` seconds pass).
  void UntilPaid(float limit = 60) {
    for (float t = 0; t < limit && !Shown("PrizeDialog"); t += kFrame) Frames(1);
  }
};

TEST_F(Wheel, TheSectorUnderThePointerAtItsEdges) {
  struct Case {
    float degrees;
    int sector;
  };
  for (Case c : {Case{0, 1}, {44.99f, 1}, {45, 2}, {89.99f, 2}, {90, 3}, {180, 5}, {269.99f, 6}, {270, 7},
                 {314.99f, 7}, {315, 8}, {359.99f, 8}, {360, 8}})
    EXPECT_EQ(PrizeWheel::SectorAt(c.degrees), c.sector) << c.degrees;
}

TEST_F(Wheel, AWheelAtRestOnAnEdgePaysTheSectorThatStartsThere) {
  Launch();
  Frames(2);
  struct Case {
    float degrees;
    int gold;
  };
  int total = 0;
  for (Case c : {Case{0, 200}, {45, 100}, {44.99f, 200}, {359.99f, 600}, {90, 400}, {270, 2000}}) {
    RestAt(c.degrees);
    W().UpdatePrizeText();
    total += c.gold;
    EXPECT_EQ(TextOf("PrizeText"), std::to_string(c.gold)) << c.degrees;
    EXPECT_EQ(Stored().GetInt("zent2_goldAll"), total) << c.degrees;
    EXPECT_EQ(TextOf("TextGold"), std::to_string(total));
  }
}

TEST_F(Wheel, TheLabelsShowTheAmountsOfTheirSectors) {
  Launch();
  Frames(2);
  const char* gold[] = {"200", "100", "400", "200", "1000", "100", "2000", "600"};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(TextOf("Prize" + std::to_string(k) + "Text"), gold[k - 1]) << k;
}

// Each label, and the middle of its sector's picture, comes under the pointer when the wheel rests in
// the middle of that sector's range.
TEST_F(Wheel, TheSectorsAndLabelsOfThePictureLineUpWithThePointer) {
  Launch();
  Frames(2);
  Get<GameplayControls>("Internal").ShowWheelDialog();
  Frames(1);
  Input& input = *GetScene().Get<Input>();
  auto at = [&](const std::string& name) {
    WidgetLocation w = input.LocateWidget(name);
    EXPECT_TRUE(w.position) << name << ": " << w.error;
    return w.position.value_or(Vec2{});
  };
  const Vec2 centre = at("WheelImage");
  const Vec2 pointer = at("WheelArrowImage");
  const float up = std::atan2(pointer.x - centre.x, pointer.y - centre.y);
  for (int k = 1; k <= 8; ++k) {
    RestAt(45.0f * (k - 1) + 22.5f);
    Frames(1);
    const Vec2 label = at("Prize" + std::to_string(k) + "Text");
    const float off = std::remainder(std::atan2(label.x - centre.x, label.y - centre.y) - up, 2 * 3.14159265f);
    EXPECT_LT(std::fabs(off) * 180 / 3.14159265f, 5.0f) << "sector " << k;
  }
}

TEST_F(Wheel, ASpinFromTheMenuTurnsSlowsStopsAndPaysASecondLater) {
  Launch();
  Frames(2);
  Tap("ButtonWheel");
  EXPECT_TRUE(Get<MenuManager>("Internal").prizeDialogActive);
  EXPECT_TRUE(Shown("WheelImage"));
  Tap("WheelSpinButton");
  ASSERT_TRUE(W().wheelRotationActive);
  EXPECT_GE(W().wheelRotationAngleActual, 1.9f);  // drawn from 2 to 3.5, a few frames ago
  EXPECT_LE(W().wheelRotationAngleActual, 3.5f);
  EXPECT_FALSE(Pressable("WheelSpinButton"));
  EXPECT_FALSE(Shown("WheelSpinText"));
  const float before = WheelImage().EulerAngles().z;
  Frames(10);
  EXPECT_NE(WheelImage().EulerAngles().z, before);

  UntilPaid();
  ASSERT_FALSE(W().wheelRotationActive);
  EXPECT_GT(GetScene().GetClock().Now() - W().initTime, 1.0f);  // a second after the stop
  const int sector = PrizeWheel::SectorAt(WheelImage().EulerAngles().z);
  const int gold = W().RewardOf(sector);
  EXPECT_EQ(Stored().GetInt("zent2_goldAll"), gold);  // the first prize is the total
  EXPECT_EQ(TextOf("PrizeText"), std::to_string(gold));
  EXPECT_EQ(Events().CountOf("wheel_prize"), 1u);

  Tap("PrizeCancelButton");
  EXPECT_FALSE(Shown("PrizeDialog"));
  EXPECT_TRUE(Shown("WheelImage"));  // the wheel stays; only showing it again allows another spin
  EXPECT_FALSE(Pressable("WheelSpinButton"));
}

TEST_F(Wheel, ClosingDuringASpinJumpsBackKeepsTurningAndPaysOnce) {
  Launch([](Prefs& p) { p.SetInt("zent2_goldAll", 50); });
  Frames(2);
  Tap("ButtonWheel");
  Tap("WheelSpinButton");
  Seconds(2);
  auto offStart = [&] {
    float d = std::fabs(WheelImage().EulerAngles().z - W().wheelRotationInitQ.ToEuler().z);
    return std::min(d, 360 - d);
  };
  ASSERT_GT(offStart(), 20.0f);
  GetScene().Get<Input>()->Scripted().PressKey(Key::Back);  // the back key closes the wheel
  Frames(1);
  EXPECT_LT(offStart(), 4.0f);  // back at its first-frame rotation, plus at most one frame's turn
  EXPECT_FALSE(Get<MenuManager>("Internal").prizeDialogActive);
  EXPECT_FALSE(Shown("WheelImage"));
  EXPECT_TRUE(W().wheelRotationActive);
  Frames(1);
  const Quat turned = WheelImage().Rotation();
  Frames(5);
  EXPECT_NE(WheelImage().Rotation().ToEuler().z, turned.ToEuler().z);  // still turning, hidden

  UntilPaid();
  ASSERT_TRUE(Shown("PrizeDialog"));  // over the menu
  const int gold = W().RewardOf(PrizeWheel::SectorAt(WheelImage().EulerAngles().z));
  Seconds(3);
  EXPECT_EQ(Stored().GetInt("zent2_goldAll"), 50 + gold);
  EXPECT_EQ(Events().CountOf("wheel_prize"), 1u);
}

TEST_F(Wheel, SpinPressedAgainAfterReopeningRestartsWithANewSpeed) {
  Launch();
  Frames(2);
  Tap("ButtonWheel");
  Tap("WheelSpinButton");
  Seconds(17);  // any first speed (at most 3.5) has slowed below the slowest new one (2) by now
  const float slowed = W().wheelRotationAngleActual;  // about 1.7 degrees per frame less than at the start
  GameplayControls& gc = Get<GameplayControls>("Internal");
  gc.HideWheelDialog();
  Frames(1);
  gc.ShowWheelDialog();
  Frames(1);
  ASSERT_TRUE(Pressable("WheelSpinButton"));
  Tap("WheelSpinButton");
  EXPECT_TRUE(W().wheelRotationActive);
  EXPECT_GE(W().wheelRotationAngleActual, 1.9f);
  EXPECT_GT(W().wheelRotationAngleActual, slowed);
}

}  // namespace
}  // namespace nl::test
