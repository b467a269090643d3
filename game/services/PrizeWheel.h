// The prize wheel of the main menu, on the wheel dialog's backdrop "PrizeWheelFonasImage". A spin turns
// "WheelImage" by a speed drawn from 2 to 3.5 degrees per frame that falls by 0.1 degree per frame
// every second; a second after it stops, the prize dialog shows the gold of the sector under the pointer,
// and the gold is added to the stored total. The component keeps running while the dialog is hidden, so
// a spin closed half way still stops and pays. Main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class PrizeWheel : public ComponentOf<PrizeWheel> {
 public:
  static void Describe(ClassBuilder<PrizeWheel>& b);

  // Gold of sectors 1 to 8 (the level may change them).
  int prize1Reward = 200;
  int prize2Reward = 100;
  int prize3Reward = 400;
  int prize4Reward = 200;
  int prize5Reward = 1000;
  int prize6Reward = 100;
  int prize7Reward = 2000;
  int prize8Reward = 600;
  bool wheelRotationActive = false;
  float wheelRotationAngleActual = 0;  // degrees turned in the current frame
  float initTime = 0;                  // clock seconds at which the wheel stopped
  float timeToDelay = 1;               // seconds from the stop to the prize dialog
  bool showDialog = false;
  Quat wheelRotationInitQ;             // "WheelImage" at the first frame

  void Start() override;
  void Update() override;

  void ActivateWheel();
  void ResetWheel();
  void ShowPrizeDialog();
  void UpdatePrizeText();
  void UpdateRewards();

  // The sector (1..8) at rest at `degrees` about z: 45-degree ranges from 0, lower bounds included,
  // sector 8 up to and including 360. Angles outside 0..360 are taken modulo 360.
  static int SectorAt(float degrees);
  int RewardOf(int sector) const;
};

}  // namespace nl::game
