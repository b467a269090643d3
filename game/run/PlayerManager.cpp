/*
 * Drives a run from the player's side: it looks up its partners once, resets the run, keeps the
 * run's clock and chooses the ghost's proximity loop. Start gathers the references and then calls
 * PrepareGame, which depends on them. Each frame Update handles app events first, then
 * calibration, looking, sounds and lock-picking. Run time is kept as a sum of closed stretches
 * plus the start of the open one, and timerRunning_ tells whether there is an open one; pausing,
 * resuming and the timer operations all go through that pair.
 */
#include "game/run/PlayerManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/captions/SoundCaptions.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/house/Door.h"
#include "game/house/EnemyManager.h"
#include "game/house/SeifasTrigger.h"
#include "game/house/SecretMygtukas.h"
#include "game/house/SpastaiManager.h"
#include "game/house/TrapManager.h"
#include "game/movement/Controls.h"
#include "game/movement/FirstPersonController.h"
#include "game/run/RunSplits.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

namespace {

constexpr float kFloorHeight = 0.5f;   // metres: above it is the upper floor
constexpr float kCloseDistance = 5;    // metres: the chase loop below this
constexpr float kNearDistance = 12;    // metres: the nearby loop below this
// Draws from 1.0 to 1.6 truncate to 1 and smaller ones to 0, so the chance is 0.6 / 1.6 = 0.375.
constexpr float kTrapItemDraw = 1.6f;  // the trap item is placed when a draw on [0, 1.6] truncates to 1

// Only the renderers are switched. A collider on the object keeps working, which is why the trap
// item's box is switched separately in PrepareGame.
void SetMeshShown(SceneObject* o, bool on) {
  if (!o) return;
  for (MeshRenderer* m : o->GetComponents<MeshRenderer>()) m->SetEnabled(on);
}

}  // namespace

void PlayerManager::Start() {
  Scene& scene = GetScene();
  // The masks carry one bit per layer: 1 << 8 is 256 and 1 << 13 is 8192.
  layerMask = 256;       // the look ray sees layer 8 only
  layerMaskTrap = 8192;  // the trap-aiming ray sees layer 13 only
  // Set before PrepareGame, which would otherwise take the player for crouching and call Stand.
  standing = true;
  // Taken once, before anything here can move the player; ResetPosition returns to this point for
  // as long as the object lives.
  startPos = GetTransform().Position();
  mainCam = ComponentOn<Camera>(scene.FindWithTag(names::kMainCameraTag));
  SceneObject* internal = scene.FindWithTag(names::kInternal);
  gControls = ComponentOn<GameplayControls>(internal);
  controls = ComponentOn<Controls>(internal);
  mManager = ComponentOn<MenuManager>(internal);
  tManager = ComponentOn<TrapManager>(internal);
  cController = Object().GetComponent<CharacterController>();
  fpsController = Object().GetComponent<FirstPersonController>();
  SceneObject* ghost = scene.Find(names::kEnemy);
  enemy = ComponentOn<EnemyManager>(ghost);
  enemyTransform = ghost;
  seifoRef = ComponentOn<Door>(scene.Find("SeifoDureles"));
  liukoRef = ComponentOn<Door>(scene.FindWithTag("liukas"));
  liukoRef2 = ComponentOn<Door>(scene.FindWithTag("liukas2"));
  PrepareGame();

  // Calibration set-up: a fresh sample buffer and stages, unless an earlier launch calibrated.
  fpsArray.assign(static_cast<size_t>(fpsCounts > 0 ? fpsCounts : 1), 0);
  qsGoodChecked = qsBeautifulChecked = qsFantasticChecked = qsSimpleChecked = qsFastChecked = false;
  // A stored 1 marks the calibration as done; with another value qsChecked is left as it was.
  if (scene.GetPrefs().GetInt(std::string(keys::kQualityTested)) == 1) qsChecked = true;
}

void PlayerManager::Update() {
  // Goes first so that a pause or resume from this frame's events is in place before the other
  // steps run.
  FollowAppState();
  CalibrationStep();
  LookStep();
  // At difficulty 0 the ghost's distance is not examined, so this step starts no loop and
  // announces no caption.
  if (difficultyLevel > 0) ProximitySounds();
  LockpickStep();
}

// Leaving the screen pauses a running run as a dialog would; coming back resumes only what it paused.
void PlayerManager::FollowAppState() {
  Platform* platform = GetScene().Get<Platform>();
  if (!platform) return;
  // Events are taken in order, so leaving and returning within one frame pauses and then resumes.
  for (const PlatformEvent& e : platform->EventsThisFrame()) {
    if (e.type == PlatformEventType::EnteredBackground && !pausedInBackground_) {
      MenuManager* menu = mManager.Get();
      Canvas* hud = menu ? menu->canvasGameplay.Get() : nullptr;
      // A running timer alone does not prove that a run is being played, since the reset in Start
      // already starts it; the gameplay canvas must be drawing too. A run that a dialog has paused
      // has its timer stopped, so it is not marked here and stays paused on return.
      if (hud && hud->Draws() && timerRunning_ && !isGameOver) {
        PauseGame();
        // PauseGame covers only the player's side, so the ghost is paused here and resumed below
        // as its counterpart.
        if (EnemyManager* ghost = enemy.Get()) ghost->Pause();
        pausedInBackground_ = true;
      }
    } else if (e.type == PlatformEventType::EnteredForeground && pausedInBackground_) {
      pausedInBackground_ = false;
      ResumeGame();
      if (EnemyManager* ghost = enemy.Get()) ghost->Resume();
    }
  }
}

void PlayerManager::PrepareGame() {
  Scene& scene = GetScene();
  // Comes before the placing steps because difficultyLevel has a say in them: at difficulty 0 the
  // note goes into drawer 1.
  SetUpDifficulty();
  // The split times start afresh in the same reset that sets the run timer to zero, so the two
  // belong to the same run.
  splits = RunSplits::Fresh();
  hasKey = seifasOpen = seeLiukas = liukasOpen = hasHandle = liukasOpen2 = seeTrap = seeLiukas2 = false;
  unlockedDoor2 = unlockedDoor24 = hasLockpick = seeLockpick = unlockedDoor30 = seeMygtukas = false;
  mygtukasPressed = hasTrap = false;
  if (FirstPersonController* fps = fpsController.Get()) fps->EnableMovement();
  playerHidden = false;
  if (EnemyManager* ghost = enemy.Get()) ghost->isChasing = false;
  isGameOver = false;
  if (SeifasTrigger* safeZone = ComponentOn<SeifasTrigger>(scene.Find("Seifas"))) safeZone->active = true;
  CloseDoors();
  GenerateSeifoKodas();
  // Cleared before Stand is called, and the crouch button is brought back along with the posture.
  if (guli) {
    guli = false;
    Stand();
    if (GameplayControls* ui = gControls.Get()) ui->ShowCrouch();
  }
  // Covers a run that ended while crouching. The flag is then set outright, so it holds whether or
  // not Stand was called.
  if (!standing) Stand();
  standing = true;
  // The key is made visible again but gets no new hiding place, as HideKey is not part of this
  // reset.
  SetMeshShown(scene.FindWithTag(names::kKeyTag), true);
  HidePopierelis();
  HideHandle();
  HideLockpick();
  SetSeifasPosition();
  if (GameplayControls* ui = gControls.Get()) ui->ShowFindSafeCodeMessage();
  // Anything left in the timer from the last run is dropped here, even if a stretch was still
  // open.
  StartTimer();
  access::FadeImage(scene, "FadeImageSucess", 0, 0);
  access::FadeImage(scene, "FadeImageFail", 0, 0);
  access::FadeImage(scene, "FadeImage", 1, 0);
  if (SecretMygtukas* button = sMygtukas.Get()) button->ResetToInit();

  // The trap item is in about three runs in eight.
  const bool trapItem = static_cast<int>(scene.GetRandom().Range(0.0f, kTrapItemDraw)) == 1;
  SceneObject* item = scene.FindWithTag(names::kTrapItemTag);
  // Meshes and box follow the same draw, so an item left out of this run is neither drawn nor
  // touchable through its box. The object itself stays in the scene for the next draw.
  SetMeshShown(item, trapItem);
  if (BoxCollider* box = ComponentOn<BoxCollider>(item)) box->SetEnabled(trapItem);

  // The capture animation of the last run goes back to its first pose and waits.
  if (Animator* capture = ComponentOn<Animator>(scene.FindWithTag(names::kMainCameraTag))) {
    // The parameter is cleared and the animator rebound while it is still enabled; switching it
    // off comes last.
    capture->SetBool("EndAnim", false);
    capture->Rebind();
    capture->SetEnabled(false);
  }
  access::SetImage(scene, "EndingImage", false);
  if (SpastaiManager* corridor = ComponentOn<SpastaiManager>(scene.FindWithTag(names::kInternal)))
    corridor->ResetSpastai();
}

// PrepareGame does not call this, so resetting the run and moving the player back are separate
// steps for the caller.
void PlayerManager::ResetPosition() { GetTransform().SetPosition(startPos); }

// May be called twice in a row: the second call finds no open stretch and adds no time. The ghost
// is not touched.
void PlayerManager::PauseGame() {
  if (Controls* c = controls.Get()) c->DisableControls();
  if (FirstPersonController* fps = fpsController.Get()) fps->DisableControls();
  EndStretch();
}

void PlayerManager::ResumeGame() {
  if (Controls* c = controls.Get()) c->EnableControls();
  if (FirstPersonController* fps = fpsController.Get()) fps->EnableControls();
  BeginStretch();
}

// The timer adds each running stretch once: a second pause (or a pause after the timer was stopped)
// adds nothing, and a resume while running keeps what ran so far.
void PlayerManager::BeginStretch() {
  const float now = GetScene().GetClock().Now();
  // Started at 10 and resumed at 14 while still running, the sum takes 4 seconds and the new
  // stretch begins at 14. A pause at 20 adds 6 more, 10 in all, with no second counted twice.
  if (timerRunning_) sessionTime += now - sessionTimeInit;
  sessionTimeInit = now;
  timerRunning_ = true;
}

// sessionTimeInit keeps its old value after this, so it means something only while timerRunning_
// is true.
void PlayerManager::EndStretch() {
  if (!timerRunning_) return;
  sessionTime += GetScene().GetClock().Now() - sessionTimeInit;
  timerRunning_ = false;
}

// Overwrites the sum instead of closing the open stretch, unlike the other timer calls.
void PlayerManager::StartTimer() {
  sessionTimeInit = GetScene().GetClock().Now();
  sessionTime = 0;
  timerRunning_ = true;
}

// Pausing and stopping are the same act. Neither clears sessionTime, so the total can still be
// read afterwards and ResumeTimer carries on from it.
void PlayerManager::PauseTimer() { EndStretch(); }
void PlayerManager::StopTimer() { EndStretch(); }
void PlayerManager::ResumeTimer() { BeginStretch(); }

Transform& PlayerManager::GetPlayerPos() { return GetTransform(); }

// Exactly 0.5 still counts as floor 1.
int PlayerManager::GetFloor(const Vec3& pos) { return pos.y > kFloorHeight ? 2 : 1; }

bool PlayerManager::IsPlayerEnemySameFloor() {
  SceneObject* ghost = enemyTransform.Get();
  if (!ghost) return false;
  // A ghost outside is refused before the heights are compared, as its height could match a floor
  // of the house.
  if (EnemyManager* e = enemy.Get(); e && e->exterior) return false;
  return GetFloor(GetTransform().Position()) == GetFloor(ghost->GetTransform().Position());
}

// Sorts the distance into three bands: close, near and out of range. Each branch turns off the
// flags of the other bands, so at most one loop is marked as playing and at most one caption is
// announced. The flags, not the audio sources, decide when Play is called, so a loop starts once
// on entering its band. Without a ghost object nothing changes.
void PlayerManager::ProximitySounds() {
  SceneObject* ghost = enemyTransform.Get();
  if (!ghost) return;
  const Vec3 player = GetTransform().Position();
  const Vec3 ghostPos = ghost->GetTransform().Position();
  const float d = Distance(player, ghostPos);
  AudioSource* close = chasing.Get();
  AudioSource* near = nearby.Get();

  // Turning a loop off lets its clip finish; only the end of a run stops the loops.
  if (d < kCloseDistance && GetFloor(player) == GetFloor(ghostPos)) {
    if (near) near->SetLoop(false);
    isNearbyPlaying = false;
    if (!isChasingPlaying) {
      isChasingPlaying = true;
      if (close) {
        close->SetLoop(true);
        close->Play();
      }
    }
  } else if (d >= kCloseDistance && d < kNearDistance && IsPlayerEnemySameFloor()) {
    if (close) close->SetLoop(false);
    isChasingPlaying = false;
    // The pitch follows the distance from the second frame in the band on: 1.0 at 12 metres, 1.4
    // at 6 and about 1.47 at 5, so the loop rises as the ghost comes closer.
    if (isNearbyPlaying) {
      if (near) near->SetPitch(1.8f - 0.8f * d / kNearDistance);
    } else {
      isNearbyPlaying = true;
      if (near) {
        near->SetLoop(true);
        near->Play();
      }
    }
  } else {
    // Runs in each frame out of range, which is harmless as it only sets the same values again.
    // Both pitches return to 1 here, ready for the next approach.
    isChasingPlaying = false;
    isNearbyPlaying = false;
    if (close) {
      close->SetLoop(false);
      close->SetPitch(1);
    }
    if (near) {
      near->SetLoop(false);
      near->SetPitch(1);
    }
  }
  // The loops report every frame they sound, so their captions last as long as they do.
  if (isChasingPlaying) SoundCaptions::Announce(GetScene(), sounds::kChase, ghostPos, 0.0f);
  else if (isNearbyPlaying) SoundCaptions::Announce(GetScene(), sounds::kNearby, ghostPos, 0.0f);
}

void PlayerManager::Describe(ClassBuilder<PlayerManager>& b) {
  // The first group is for the level to set. fpsCounts sizes the sample buffer in Start, so its
  // value must be there by then; with the defaults a stage takes 24 samples of 0.1 seconds, about
  // 2.4 seconds.
  b.Field("seifoKodasText", &PlayerManager::seifoKodasText)
      .Field("duruAtidarymas", &PlayerManager::duruAtidarymas)
      .Field("duruUzdarymas", &PlayerManager::duruUzdarymas)
      .Field("stalcius", &PlayerManager::stalcius)
      .Field("spintosAtidarymas", &PlayerManager::spintosAtidarymas)
      .Field("spintosUzdarymas", &PlayerManager::spintosUzdarymas)
      .Field("raktas", &PlayerManager::raktas)
      .Field("seifas", &PlayerManager::seifas)
      .Field("chasing", &PlayerManager::chasing)
      .Field("nearby", &PlayerManager::nearby)
      .Field("end", &PlayerManager::end)
      .Field("m_refreshTime", &PlayerManager::m_refreshTime)
      .Field("fpsCounts", &PlayerManager::fpsCounts)
      .Field("optimalFps", &PlayerManager::optimalFps)
      .Field("unlockProgressImage", &PlayerManager::unlockProgressImage)
      .Field("trapProgressImage", &PlayerManager::trapProgressImage);
  // Bindings refer to these strings, so a method renamed in the code must keep its string here or
  // the bindings that use it must change too.
  b.Operation("PrepareGame", &PlayerManager::PrepareGame)
      .Operation("ResetPosition", &PlayerManager::ResetPosition)
      .Operation("PauseGame", &PlayerManager::PauseGame)
      .Operation("ResumeGame", &PlayerManager::ResumeGame)
      .Operation("StartTimer", &PlayerManager::StartTimer)
      .Operation("PauseTimer", &PlayerManager::PauseTimer)
      .Operation("StopTimer", &PlayerManager::StopTimer)
      .Operation("ResumeTimer", &PlayerManager::ResumeTimer)
      .Operation("SetQsFastest", &PlayerManager::SetQsFastest)
      .Operation("SetQsFast", &PlayerManager::SetQsFast)
      .Operation("SetQsSimple", &PlayerManager::SetQsSimple)
      .Operation("SetQsGood", &PlayerManager::SetQsGood)
      .Operation("SetQsBeautiful", &PlayerManager::SetQsBeautiful)
      .Operation("SetQsFantastic", &PlayerManager::SetQsFantastic)
      .Operation("SetQsAfterCalculation", &PlayerManager::SetQsAfterCalculation)
      .Operation("SetQuality", &PlayerManager::SetQuality)
      .Operation("ActivateFpsCalculation", &PlayerManager::ActivateFpsCalculation)
      .Operation("DeactivateFpsCalculation", &PlayerManager::DeactivateFpsCalculation);
  // The parts add to the same builder, so their operations belong to this one class and their
  // names must not clash with those above.
  DescribeEnd(b);
  DescribeActions(b);
  DescribeSafe(b);
  DescribeLockpick(b);
  DescribeSplits(b);
  // Run-time state, shown by the scene dump.
  b.Field("mainCam", &PlayerManager::mainCam)
      .Field("seeKey", &PlayerManager::seeKey)
      .Field("hasKey", &PlayerManager::hasKey)
      .Field("hitActivated", &PlayerManager::hitActivated)
      .Field("standing", &PlayerManager::standing)
      .Field("guli", &PlayerManager::guli)
      .Field("seePopierelis", &PlayerManager::seePopierelis)
      .Field("seifasOpen", &PlayerManager::seifasOpen)
      .Field("seeLiukas", &PlayerManager::seeLiukas)
      .Field("liukasOpen", &PlayerManager::liukasOpen)
      .Field("hasHandle", &PlayerManager::hasHandle)
      .Field("seeHandle", &PlayerManager::seeHandle)
      .Field("unlockedDoor2", &PlayerManager::unlockedDoor2)
      .Field("unlockedDoor24", &PlayerManager::unlockedDoor24)
      .Field("hasLockpick", &PlayerManager::hasLockpick)
      .Field("seeLockpick", &PlayerManager::seeLockpick)
      .Field("unlockedDoor30", &PlayerManager::unlockedDoor30)
      .Field("seeMygtukas", &PlayerManager::seeMygtukas)
      .Field("mygtukasPressed", &PlayerManager::mygtukasPressed)
      .Field("hasTrap", &PlayerManager::hasTrap)
      .Field("seeTrap", &PlayerManager::seeTrap)
      .Field("seeLiukas2", &PlayerManager::seeLiukas2)
      .Field("liukasOpen2", &PlayerManager::liukasOpen2)
      .Field("gControls", &PlayerManager::gControls)
      .Field("controls", &PlayerManager::controls)
      .Field("doorRef", &PlayerManager::doorRef)
      .Field("komodosRef", &PlayerManager::komodosRef)
      .Field("seifoRef", &PlayerManager::seifoRef)
      .Field("liukoRef", &PlayerManager::liukoRef)
      .Field("liukoRef2", &PlayerManager::liukoRef2)
      .Field("actualItem", &PlayerManager::actualItem)
      .Field("cController", &PlayerManager::cController)
      .Field("fpsController", &PlayerManager::fpsController)
      .Field("lovaPos", &PlayerManager::lovaPos)
      .Field("voniaPos", &PlayerManager::voniaPos)
      .Field("lastPlayerPos", &PlayerManager::lastPlayerPos)
      .Field("spintaPos", &PlayerManager::spintaPos)
      .Field("lovaRot", &PlayerManager::lovaRot)
      .Field("voniaRot", &PlayerManager::voniaRot)
      .Field("spintaRot", &PlayerManager::spintaRot)
      .Field("lastPlayerRot", &PlayerManager::lastPlayerRot)
      .Field("enemy", &PlayerManager::enemy)
      .Field("enemyTransform", &PlayerManager::enemyTransform)
      .Field("requiredSeifoKodas", &PlayerManager::requiredSeifoKodas)
      .Field("seifoKodas", &PlayerManager::seifoKodas)
      .Field("isGameOver", &PlayerManager::isGameOver)
      .Field("isChasingPlaying", &PlayerManager::isChasingPlaying)
      .Field("isNearbyPlaying", &PlayerManager::isNearbyPlaying)
      .Field("playerHidden", &PlayerManager::playerHidden)
      .Field("startPos", &PlayerManager::startPos)
      .Field("mManager", &PlayerManager::mManager)
      .Field("sessionTimeInit", &PlayerManager::sessionTimeInit)
      .Field("sessionTime", &PlayerManager::sessionTime)
      .Field("m_frameCounter", &PlayerManager::m_frameCounter)
      .Field("m_timeCounter", &PlayerManager::m_timeCounter)
      .Field("m_lastFramerate", &PlayerManager::m_lastFramerate)
      .Field("fpsCountsActual", &PlayerManager::fpsCountsActual)
      .Field("calculationActive", &PlayerManager::calculationActive)
      .Field("fpsArray", &PlayerManager::fpsArray)
      .Field("qsGoodChecked", &PlayerManager::qsGoodChecked)
      .Field("qsBeautifulChecked", &PlayerManager::qsBeautifulChecked)
      .Field("qsFantasticChecked", &PlayerManager::qsFantasticChecked)
      .Field("qsSimpleChecked", &PlayerManager::qsSimpleChecked)
      .Field("qsFastChecked", &PlayerManager::qsFastChecked)
      .Field("qsChecked", &PlayerManager::qsChecked)
      .Field("goodFps", &PlayerManager::goodFps)
      .Field("beautifulFps", &PlayerManager::beautifulFps)
      .Field("fantasticFps", &PlayerManager::fantasticFps)
      .Field("simpleFps", &PlayerManager::simpleFps)
      .Field("fastFps", &PlayerManager::fastFps)
      .Field("difficultyLevel", &PlayerManager::difficultyLevel)
      .Field("doorUnlockingNo", &PlayerManager::doorUnlockingNo)
      .Field("unlocking", &PlayerManager::unlocking)
      .Field("setTrapActive", &PlayerManager::setTrapActive)
      .Field("traping", &PlayerManager::traping)
      .Field("tManager", &PlayerManager::tManager)
      .Field("sMygtukas", &PlayerManager::sMygtukas)
      .Field("layerMask", &PlayerManager::layerMask)
      .Field("layerMaskTrap", &PlayerManager::layerMaskTrap);
}

}  // namespace nl::game
