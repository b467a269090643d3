// Keeps the graphics quality in step with the frame rate during a run, on the controller object
// "Internal". Once the first-launch calibration is done and while the setting "orvik_autoQuality" is on
// (the default), it keeps the frame times of a sliding window of frames during a run; when the window's
// median stays above the budget of the level in effect for `sustainSeconds` (a phone heating up), it
// applies the level below once, says so in the information line, and goes no further and never back up
// during that run. A median is what it watches so a single long frame (a hitch, a load) counts as one
// frame of the window, not as seconds of slowness. The stored level is left alone: back at the menu the
// quality dialog offers the lower level, and only the player's choice there is stored; closing the
// dialog keeps the stored level (applied again). Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class QualityWatcher : public ComponentOf<QualityWatcher> {
 public:
  static void Describe(ClassBuilder<QualityWatcher>& b);

  int windowFrames = 90;          // frames in the sliding window
  float sustainSeconds = 5;       // how long the median must stay over budget
  float targetFps = 30;           // the calibration's target, which every level is chosen to hold
  float budgetSlack = 1.1f;       // a level's budget: 1 / targetFps, with this much to spare
  // Run-time state, read by the scene dump and the tests.
  bool watching = false;          // the setting is on, the calibration done and a run under way
  int levelInEffect = -1;         // the level the renderer draws at, as the watcher last saw or set it
  float medianFrame = 0;          // seconds, the window's median frame time
  float slowSeconds = 0;          // how long the median has been over budget
  bool steppedThisRun = false;
  int suggestedLevel = -1;        // the lowered level waiting for the player's answer, -1 when none
  bool offered = false;           // the quality dialog is open with the suggestion

  void LateUpdate() override;

  // One frame of `frameSeconds` during a run at `level`: true when it steps down now. The component
  // calls it every running frame; tests drive it with scripted frame times.
  bool Observe(float frameSeconds, int level);
  // The seconds a frame may take at `level`.
  float BudgetSeconds(int level) const;
  // Forgets the window and the slow time (a new run, the setting switched off).
  void ResetWindow();

 private:
  void StepDown(int level);
  void FollowMenu();
  void ApplyStored();

  std::vector<float> window_;
  size_t next_ = 0;
  bool wasRunning_ = false;
  ObjectRef player_;
};

}  // namespace nl::game
