// The automatic player: plays whole runs of the game through its controls, as a person would. It reads
// the scene (where the note, the safe, the items, the doors, the ghost and the hiding places are, and
// what the screen shows) but acts only through its Hands, an input backend of its own: a finger on the
// movement pad to walk, look drags to turn, taps on the real buttons located by their widgets. It never
// calls an operation of the game.
//
// It works down a short list of goals by priority: get through the launch and the menu (picking the
// difficulty in its dialog), then read the note, open the safe, take the key, fetch the handle and the
// lockpick where the route needs them, and pick the lock of gate 30; hide when the ghost chases it, set a
// trap when it has one and the ghost is close. It also watches the game for faults: a run that neither
// ends nor gets caught within the soft-lock time, and a ghost that stands still while it should walk.
// Main thread only; it thinks once per frame, when the input is polled.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace nl {
class Scene;
class SceneObject;
}  // namespace nl

namespace nl::autoplay {

class Hands;
class HouseMap;
class Walker;

struct AutoplayOptions {
  int difficulty = -1;            // 0..3 to pick in the difficulty dialog; -1 keeps the stored one
  bool cycleDifficulties = false; // run i plays difficulty i % 4 (the soak)
  int runs = 1;
  float softLockSeconds = 20 * 60;  // game time of one attempt before it counts as a soft-lock
  float stuckGhostSeconds = 60;     // a walking ghost standing still this long is stuck
  int maxCatches = 4;               // a run gives up after this many catches
  bool record = false;              // keep every touch as an input script
};

struct RunReport {
  int index = 0;                // 1-based
  int difficulty = 0;
  std::string outcome;          // "escaped", "soft-lock", "gave up"
  double escapeSeconds = 0;     // the run timer of the escaping attempt
  double gameSeconds = 0;       // clock time of the whole run, menus and catches included
  int caught = 0;
  int hid = 0;
  int traps = 0;
  int stuckGhosts = 0;
  std::vector<std::string> faults;  // what went wrong in the game, with where things were
  std::vector<std::string> trace;   // the last goals it worked on, for a report
  nlohmann::json where;             // positions of player, ghost and items at a fault
  std::string Line() const;         // "run 3: escaped in 412.5 s, caught 0, hid 2, traps 1"
  nlohmann::json ToJson() const;
};

class AutoPlayer {
 public:
  // Adds its hands to the scene's input; the scene must have its level loaded.
  AutoPlayer(Scene& scene, AutoplayOptions options);
  ~AutoPlayer();

  bool Done() const { return done_; }
  const std::vector<RunReport>& Reports() const { return reports_; }
  // The input script of everything it did so far (when recording).
  std::string Script() const;
  // The run in progress (for watching it play).
  const std::string& Goal() const { return goal_; }
  // Reports each finished run.
  std::function<void(const RunReport&)> onRunEnd;

 private:
  enum class Phase { Boot, Menu, Playing, Ended, Done };
  struct Errand;

  void Think();
  void ThinkMenu();
  void ThinkPlaying();
  void ThinkEnded();
  bool Dialogs();
  bool Tap(const std::string& widget);
  bool Clickable(const std::string& widget) const;
  bool CanvasDraws(const std::string& name) const;
  bool TextShown(const std::string& name) const;
  double Now() const;

  // Goals of a run.
  bool Keypad();
  bool NoteView();
  bool Danger();
  bool Hiding();
  bool SetTrap();
  bool Posture();
  int TrapStock() const;
  void NextGoal();
  bool Run(Errand& e);
  bool OpenPassage(int passage);
  void WatchGhost();
  void SoftLock();
  void FinishRun(const std::string& outcome);
  void StartAttempt();
  nlohmann::json Where() const;
  void Trace(const std::string& what);
  int WantedDifficulty() const;

  Scene& scene_;
  AutoplayOptions options_;
  Hands* hands_ = nullptr;  // owned by the scene's input
  std::unique_ptr<HouseMap> map_;
  std::unique_ptr<Walker> walker_;
  std::unique_ptr<Errand> errand_;
  Phase phase_ = Phase::Boot;
  bool done_ = false;
  std::vector<RunReport> reports_;
  RunReport run_;
  std::string goal_;
  double waitUntil_ = 0;
  double phaseSince_ = 0;
  double runStart_ = 0;
  double attemptStart_ = 0;
  bool difficultyTried_ = false;
  double difficultyOpenedAt_ = -1;
  std::string code_;
  size_t typed_ = 0;
  bool hidden_ = false;
  double hiddenSince_ = 0;
  double ghostCalmSince_ = 0;
  Vec3 ghostLast_{};
  double ghostMovedAt_ = 0;
  bool ghostStuckReported_ = false;
  bool holding_ = false;
  int trapStep_ = 0;
  int ageStep_ = 0;
  double trapSince_ = 0;
  double trapTriedAt_ = -100;
  double crouchTappedAt_ = -100;
  double leftHidingAt_ = -100;
  double noteSince_ = -1;
  double chasedAt_ = 0;
  int stockBefore_ = 0;
  std::vector<std::pair<std::string, double>> failedUntil_;  // goals that failed, retried later
};

}  // namespace nl::autoplay
