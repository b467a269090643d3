/*
 * Drives a spin from Update: ActivateWheel draws a start speed, each frame turns the wheel by what
 * is left of it, and the stop arms showDialog with a time stamp. After timeToDelay the dialog
 * opens and UpdatePrizeText pays the sector found from the wheel's resting angle. The prize is
 * thus read from the scene, so ResetWheel, which turns the wheel back, belongs after the payout.
 */
#include "game/services/PrizeWheel.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Text.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/services/ServiceEvents.h"

namespace nl::game {

namespace {

constexpr const char* kWheel = "WheelImage";
constexpr const char* kSpinButton = "WheelSpinButton";
constexpr float kSlowestStart = 2;    // degrees per frame
constexpr float kFastestStart = 3.5f;
// Sets the length of a spin: a start speed of 2 lasts about 2 / 0.1 = 20 seconds, and 3.5 about 35
// seconds.
constexpr float kSlowDown = 0.1f;     // degrees per frame, lost every second
constexpr float kSectorDegrees = 45;

void SetTextOf(Scene& scene, const std::string& name, const std::string& s) {
  if (SceneObject* o = scene.Find(name))
    if (Text* t = o->GetComponent<Text>()) t->SetText(s);
}

}  // namespace

// Folds the angle into one turn and divides by 45: 44.9 gives sector 1, 45 gives 2, and -10
// becomes 350 and gives 8.
int PrizeWheel::SectorAt(float degrees) {
  // Converting NaN or infinity to int is undefined, so such angles are answered before the
  // division.
  if (!std::isfinite(degrees)) return 1;
  // Must come before fmod, which would turn 360 into 0 and so into sector 1.
  if (degrees == 360) return 8;
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360;
  const int sector = static_cast<int>(a / kSectorDegrees) + 1;
  // A tiny negative remainder plus 360 can round to exactly 360, which would give sector 9.
  return sector > 8 ? 8 : sector;
}

int PrizeWheel::RewardOf(int sector) const {
  // Built from the fields on each call, so changed prizes count at once.
  const int rewards[8] = {prize1Reward, prize2Reward, prize3Reward, prize4Reward,
                          prize5Reward, prize6Reward, prize7Reward, prize8Reward};
  return sector >= 1 && sector <= 8 ? rewards[sector - 1] : 0;
}

void PrizeWheel::Start() {
  // Taken before any spin, as ResetWheel returns the wheel to this rotation.
  if (SceneObject* wheel = GetScene().Find(kWheel)) wheelRotationInitQ = wheel->GetTransform().Rotation();
  UpdateRewards();
}

void PrizeWheel::Update() {
  Scene& scene = GetScene();
  const float now = scene.GetClock().Now();
  if (wheelRotationActive) {
    if (wheelRotationAngleActual > 0) {
      // A fixed angle per frame: the spin is a toy, and any frame rate still lands on some sector.
      wheelRotationAngleActual -= kSlowDown * scene.GetClock().DeltaTime();
      if (SceneObject* wheel = scene.Find(kWheel)) wheel->GetTransform().Rotate({0, 0, wheelRotationAngleActual});
    } else {
      wheelRotationActive = false;
      initTime = now;
      showDialog = true;
    }
  }
  // On the frame of the stop the difference is 0, so with the default delay the dialog comes on
  // the first frame more than one second later.
  if (now - initTime > timeToDelay && showDialog) {
    // Cleared before paying, so one stop pays once.
    showDialog = false;
    ShowPrizeDialog();
    UpdatePrizeText();
  }
}

void PrizeWheel::ActivateWheel() {
  Scene& scene = GetScene();
  wheelRotationActive = true;
  wheelRotationAngleActual = scene.GetRandom().Range(kSlowestStart, kFastestStart);
  access::SetSelectable(scene, kSpinButton, false);
  access::SetButton(scene, kSpinButton, false);
  access::SetText(scene, "WheelSpinText", false);
}

void PrizeWheel::ResetWheel() {
  Scene& scene = GetScene();
  if (SceneObject* wheel = scene.Find(kWheel)) wheel->GetTransform().SetRotation(wheelRotationInitQ);
  access::SetSelectable(scene, kSpinButton, true);
}

void PrizeWheel::ShowPrizeDialog() {
  Scene& scene = GetScene();
  access::SetImage(scene, "PrizeDialog", true);
  access::SetButton(scene, "PrizeCancelButton", true);
  access::SetText(scene, "PrizeText", true);
  access::SetImage(scene, "PrizeImage", true);
}

void PrizeWheel::UpdatePrizeText() {
  Scene& scene = GetScene();
  SceneObject* wheel = scene.Find(kWheel);
  // Without a wheel object the angle counts as 0, which is sector 1.
  const int sector = SectorAt(wheel ? wheel->GetTransform().EulerAngles().z : 0);
  const int prize = RewardOf(sector);
  SetTextOf(scene, "PrizeText", std::to_string(prize));

  Prefs& prefs = scene.GetPrefs();
  const std::string key(keys::kGoldAll);
  // The total is read from the store again here, so gold stored elsewhere since the spin began is
  // kept: 1500 plus a prize of 400 stores 1900.
  const int total = prefs.GetInt(key) + prize;
  prefs.SetInt(key, total);
  SetTextOf(scene, "TextGold", std::to_string(total));

  if (Analytics* analytics = scene.Get<Analytics>())
    analytics->LogEvent(scene, kWheelPrizeEvent, {{"sector", std::to_string(sector)}, {"gold", std::to_string(prize)}});
}

// Fills "Prize1Text" to "Prize8Text" from RewardOf, the same source the payout uses. Call it again
// after changing a prize field, or the wheel shows the old amount.
void PrizeWheel::UpdateRewards() {
  Scene& scene = GetScene();
  for (int k = 1; k <= 8; ++k) SetTextOf(scene, "Prize" + std::to_string(k) + "Text", std::to_string(RewardOf(k)));
}

void PrizeWheel::Describe(ClassBuilder<PrizeWheel>& b) {
  b.Field("prize1Reward", &PrizeWheel::prize1Reward)
      .Field("prize2Reward", &PrizeWheel::prize2Reward)
      .Field("prize3Reward", &PrizeWheel::prize3Reward)
      .Field("prize4Reward", &PrizeWheel::prize4Reward)
      .Field("prize5Reward", &PrizeWheel::prize5Reward)
      .Field("prize6Reward", &PrizeWheel::prize6Reward)
      .Field("prize7Reward", &PrizeWheel::prize7Reward)
      .Field("prize8Reward", &PrizeWheel::prize8Reward)
      .Field("wheelRotationActive", &PrizeWheel::wheelRotationActive)
      .Field("wheelRotationAngleActual", &PrizeWheel::wheelRotationAngleActual)
      .Field("initTime", &PrizeWheel::initTime)
      .Field("timeToDelay", &PrizeWheel::timeToDelay)
      .Field("showDialog", &PrizeWheel::showDialog);
  b.Operation("ActivateWheel", &PrizeWheel::ActivateWheel)
      .Operation("ResetWheel", &PrizeWheel::ResetWheel)
      .Operation("ShowPrizeDialog", &PrizeWheel::ShowPrizeDialog)
      .Operation("UpdatePrizeText", &PrizeWheel::UpdatePrizeText)
      .Operation("UpdateRewards", &PrizeWheel::UpdateRewards);
}

}  // namespace nl::game
