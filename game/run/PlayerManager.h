// The player-side controller of a run, on the object tagged "Player" beside the first-person controller
// and the character capsule. It holds the whole state of a run (inventory flags, what the player looks
// at, hiding, the safe code, lock-picking and trap setting, the run timer), resets it for every run
// (PrepareGame), pauses and resumes the player, plays the ghost proximity loops, and on the first launch
// runs the graphics quality calibration at the start of its per-frame step. Its per-frame step runs in
// every state, also behind the menu. Other run features add their operations to this class in their own
// files, each in a marked block below. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nl {
class ComponentRegistry;
class AudioSource;
class Camera;
class CharacterController;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace nl

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class Controls;
class Door;
class EnemyManager;
class FirstPersonController;
class GameplayControls;
class MenuManager;
class SecretMygtukas;
class TrapManager;

class PlayerManager : public ComponentOf<PlayerManager> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<PlayerManager>& b);

  Ref<Camera> mainCam;
  bool seeKey = false;
  bool hasKey = false;
  bool hitActivated = false;
  bool standing = false;
  bool guli = false;
  bool seePopierelis = false;
  bool seifasOpen = false;
  bool seeLiukas = false;
  bool liukasOpen = false;
  bool hasHandle = false;
  bool seeHandle = false;
  bool unlockedDoor2 = false;
  bool unlockedDoor24 = false;
  bool hasLockpick = false;
  bool seeLockpick = false;
  bool unlockedDoor30 = false;
  bool seeMygtukas = false;
  bool mygtukasPressed = false;
  bool hasTrap = false;
  bool seeTrap = false;
  bool seeLiukas2 = false;
  bool liukasOpen2 = false;
  Ref<GameplayControls> gControls;
  Ref<Controls> controls;
  Ref<Door> doorRef;
  Ref<Door> komodosRef;
  Ref<Door> seifoRef;
  Ref<Door> liukoRef;
  Ref<Door> liukoRef2;
  int actualItem = 0;  // 0 nothing, 1 door, 2 wardrobe, 3 drawer, 4 safe, 5 bed or table, 6 bath
  Ref<CharacterController> cController;
  Ref<FirstPersonController> fpsController;
  Vec3 lovaPos{};
  Vec3 voniaPos{};
  Vec3 lastPlayerPos{};
  Vec3 spintaPos{};
  Vec3 lovaRot{};  // Euler degrees
  Vec3 voniaRot{};
  Vec3 spintaRot{};
  Quat lastPlayerRot{};
  Ref<EnemyManager> enemy;
  ObjectRef enemyTransform;  // the ghost's object; its transform is the node the proximity loops measure
  std::string requiredSeifoKodas;
  std::string seifoKodas;
  Ref<Text> seifoKodasText;  // level: the keypad display
  bool isGameOver = false;
  Ref<AudioSource> duruAtidarymas;  // level: door opening
  Ref<AudioSource> duruUzdarymas;   // level: door closing
  Ref<AudioSource> stalcius;        // level: drawer
  Ref<AudioSource> spintosAtidarymas;  // level: wardrobe (and hatch) opening
  Ref<AudioSource> spintosUzdarymas;   // level: wardrobe closing
  Ref<AudioSource> raktas;  // level: item pick-up
  Ref<AudioSource> seifas;  // level: reading the note
  Ref<AudioSource> chasing;  // level: the loop while the ghost is close
  Ref<AudioSource> nearby;   // level: the loop while the ghost is near
  Ref<AudioSource> end;      // level: the end of a run
  bool isChasingPlaying = false;
  bool isNearbyPlaying = false;
  bool playerHidden = false;
  Vec3 startPos{};
  Ref<MenuManager> mManager;
  float sessionTimeInit = 0;  // clock seconds at which the running stretch began
  float sessionTime = 0;      // seconds of running time in this run

  // Frame-rate calibration (first launch only).
  int m_frameCounter = 0;
  float m_timeCounter = 0;     // seconds in the current window
  float m_lastFramerate = 0;   // frames per second of the last closed window
  float m_refreshTime = 0.1f;  // window length, seconds
  int fpsCounts = 25;          // sample buffer size; a stage is evaluated after fpsCounts - 1 samples
  int fpsCountsActual = 0;
  bool calculationActive = false;
  std::vector<int> fpsArray;
  bool qsGoodChecked = false;
  bool qsBeautifulChecked = false;
  bool qsFantasticChecked = false;
  bool qsSimpleChecked = false;
  bool qsFastChecked = false;
  bool qsChecked = false;
  int optimalFps = 30;
  int goodFps = 0;
  int beautifulFps = 0;
  int fantasticFps = 0;
  int simpleFps = 0;
  int fastFps = 0;

  int difficultyLevel = 0;
  Ref<Image> unlockProgressImage;  // level: lock-picking progress fill
  int doorUnlockingNo = 0;
  bool unlocking = false;
  bool setTrapActive = false;
  bool traping = false;
  Ref<TrapManager> tManager;
  Ref<Image> trapProgressImage;  // level: trap-setting progress fill
  Ref<SecretMygtukas> sMygtukas;  // level: the secret button
  int layerMask = 0;
  int layerMaskTrap = 0;

  void Start() override;
  void Update() override;

  // The reset of a run: at the first frame and on Play.
  void PrepareGame();
  // Puts the player back at the start position; the rotation is kept.
  void ResetPosition();
  // Touch controls, looking and the physics step off; the running stretch is added to the timer.
  void PauseGame();
  // Touch controls, looking and the physics step on; a new running stretch begins.
  void ResumeGame();
  void StartTimer();
  void PauseTimer();
  void StopTimer();
  void ResumeTimer();
  // The node the ghost follows.
  Transform& GetPlayerPos();
  // 2 above a height of 0.5 metres, else 1.
  static int GetFloor(const Vec3& pos);
  // Both on the same floor by height, and the ghost not outside the house.
  bool IsPlayerEnemySameFloor();
  // Whether the stretch since sessionTimeInit is still to be added to sessionTime.
  bool TimerRunning() const { return timerRunning_; }

  // Graphics quality for the calibration: preset, stored level, bloom and fog (not the ghost's
  // particles, which the menu controller sets when it applies a level in full).
  void SetQsFastest();
  void SetQsFast();
  void SetQsSimple();
  void SetQsGood();
  void SetQsBeautiful();
  void SetQsFantastic();
  // Integer mean of the samples of the current stage.
  int CalculateFps();
  // The calibrated level from the stage results, stored as the level in effect and its maximum.
  void SetQsAfterCalculation();
  // The end of the calibration.
  void SetQuality();
  void ActivateFpsCalculation();
  void DeactivateFpsCalculation();
  // The level the stage results give (5 best, 0 when no stage reached the target).
  static int CalibratedLevel(int fantastic, int beautiful, int good, int simple, int fast, int target);

  // End of a run, doors and difficulty
  // Reads the stored difficulty into difficultyLevel and sets the ghost's walking speed by it.
  void SetUpDifficulty();
  // Closes every open drawer and door, the safe door and both hatches, without a sound.
  void CloseDoors();
  // Stops both proximity loops and plays the end sound.
  void EndAudio();
  // The run ends in failure (the ghost or the trap corridor caught the player). The failure screen names
  // gameOverCause, which goes back to "caught" once shown.
  void GameOver();
  // What ends the run at the next GameOver: "caught" (the ghost, the default) or "pit" (the trap
  // corridor's deadly volume sets it just before calling GameOver).
  void SetGameOverCause(const std::string& cause);
  std::string gameOverCause = "caught";
  // The run ends in success: called when the exit gate's lock is picked, with the gate in doorRef.
  void CompleteEscape();

  // Looking at things, acting on them, hiding and crouching (PlayerManagerLook.cpp,
  // PlayerManagerActions.cpp, PlayerManagerHiding.cpp).
  // Performs the action for what the player looks at or stands in; both Open and Hide call it.
  void TakeAction();
  // What the Open button acts on: a door (actualItem 1), a drawer (3), the safe (4); null clears it.
  void SetDoorRef(Door* actualDoor);
  void SetKomodosRef(Door* actualStalcius);
  void SetSeifoRef(Door* actualSeifas);
  // The wardrobe as the target (actualItem 2); the second door is not used.
  void SetSpintosDoorRef(Door* actualSpintosDoor1, Door* actualSpintosDoor2);
  // The handle into drawer 1 to 3, the lockpick onto wardrobe shelf 3 to 5, at every reset; the key
  // into drawer 1 to 5 (not used by the game flow, which keeps the key in the safe).
  void HideHandle();
  void HideLockpick();
  void HideKey();
  // The standing posture: capsule, speed, head bob, footsteps and camera height of a walking player.
  void Stand();
  // Standing to crouching, or crouching to standing 0.6 m higher so the tall capsule clears the floor.
  void Crouch();
  // Lying down in the hiding place of actualItem, or getting up into the standing posture.
  void Guleti();
  // A hiding place a zone offers (`active` on entering, false on leaving): its world position and its
  // rotation as Euler degrees. Each makes it the target of the action, or clears the target.
  void SetStalasPosition(bool active, const Vec3& pos, const Vec3& rot);
  void SetVoniaPosition(bool active, const Vec3& pos, const Vec3& rot);
  void SetSpintaPosition(bool active, const Vec3& pos, const Vec3& rot);
  // Where the player stood when they went into hiding (the ghost walks there).
  Vec3 GetLastPlayerPos() const { return lastPlayerPos; }
  // What the prompt "TextOpenClose" shows now, empty while it is hidden (kept for the scene dump).
  std::string prompt;

  // The safe code, the note and the keypad (PlayerManagerSafe.cpp).
  // A new four-digit code for this run.
  void GenerateSeifoKodas();
  // Puts the note in a drawer (drawer 1 at difficulty 0).
  void HidePopierelis();
  // Moves the safe to one of the places under "SeifoSpots".
  void SetSeifasPosition();
  // Empties the typed code and its display.
  void TruncateSeifoKodas();
  // Appends a typed key ("0" to "9") to the code and shows it.
  void SetSeifoKodas(const std::string& symbol);
  // "#": the right code opens the safe and closes the keypad; anything else clears the display.
  void CheckCode();

  // Lock-picking and trap placing (PlayerManagerLockpick.cpp).
  void StartUnlocking();
  // Stops picking and loses the progress.
  void ResetUnlockingProgress();
  // One frame of lock-picking; the first frame that finds the fill full opens door doorUnlockingNo.
  void Unlocking();
  bool HasLockpick() const { return hasLockpick; }
  // Remembers `doorNo` as the door to pick and says whether it is unlocked (2, 24 and 30 only).
  bool DoorUnlocked(int doorNo);
  void SetTrapActive();
  void UnSetTrapActive();
  // Stops aiming (the trap stays where it was last put) and starts filling the trap progress.
  void StartTraping();
  void ResetTrapingProgress();
  // One frame of trap setting; the first frame that finds the fill full arms the trap.
  void Traping();
  // Fill gained per second of holding (a full hold takes 2.5 s).
  static constexpr float kProgressPerSecond = 0.4f;
  // The trap-aiming ray's reach (metres) and the height the trap stands above the aimed point.
  static constexpr float kTrapReach = 3.0f;
  static constexpr float kTrapLift = 0.285f;

  // Split times of the escape chain (PlayerManagerSplits.cpp, bookkeeping in RunSplits).
  // Seconds of running time at which each step was first done (RunSplits::Step order), -1 until then.
  std::vector<float> splits;
  // The best run at this run's difficulty as the success screen showed it (before this run counted).
  int bestTimeShown = 0;
  std::vector<int> bestSplitsShown;
  // Seconds of running time so far, the stretch under way included.
  float RunTime() const;
  // Marks a step of the chain (RunSplits::Step) done now, once per run.
  void RecordSplit(int step);
  // Writes this run's splits beside the best run's into the success screen, then keeps this run as the
  // difficulty's best when it is quicker. Called at a success, after the timer stopped.
  void ShowSplits();

 private:
  static void DescribeSplits(ClassBuilder<PlayerManager>& b);
  // Each part of the run describes its own operations in its own file.
  static void DescribeEnd(ClassBuilder<PlayerManager>& b);
  static void DescribeActions(ClassBuilder<PlayerManager>& b);
  static void DescribeSafe(ClassBuilder<PlayerManager>& b);
  static void DescribeLockpick(ClassBuilder<PlayerManager>& b);
  // Step 2 of the per-frame step: the look ray and its prompts.
  void LookStep();
  // The look ray's handling of one hit: the first row whose tag matches, and the exit gate's rule.
  void LookAt(SceneObject& target);
  void LookAtDoor(SceneObject& target);
  void ClearLookFlags();
  void DoorAction();
  void EnterHidingPlace();
  void LeaveHidingPlace();
  void ShowOpenButton();
  void HideOpenButton();
  // Moves the object tagged `tag` under the object named prefix + a number drawn from [lo, hi].
  SceneObject* PlaceItem(std::string_view tag, std::string_view prefix, float lo, float hi, const Vec3& local);
  // Steps 4 to 6 of the per-frame step: lock-picking, trap aiming and trap setting.
  void LockpickStep();
  void AimTrap();
  // Advances a progress fill by one frame; true when it was already full (the hold is complete).
  bool AdvanceProgress(Image* fill);
  void ApplyCalibrationLevel(int level);
  void CalibrationStep();
  void SampleFrame(float frameSeconds);
  // Examines one stage of the calibration: starts it with its level, keeps measuring, or evaluates it
  // into `result` and marks it `done`. Returns true when it was evaluated this frame.
  bool ExamineStage(int level, bool& done, int& result);
  // How far the calibration has come, 0..1, for the bar over the title card.
  float CalibrationProgress() const;
  void ProximitySounds();
  void FollowAppState();
  void BeginStretch();
  void EndStretch();

  bool timerRunning_ = false;
  bool pausedInBackground_ = false;  // the run was paused because the app left the screen
  int measuringLevel_ = -1;  // the level the sampler is measuring, -1 when none
};

}  // namespace nl::game
