#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/autoplay/Hands.h"
#include "game/autoplay/HouseMap.h"
#include "game/autoplay/Walker.h"
#include "game/house/Door.h"
#include "game/house/EnemyManager.h"
#include "game/run/CompleteTextAnimation.h"
#include "game/run/PlayerManager.h"

namespace nl::autoplay {

namespace {

constexpr double kTapGap = 0.2;        // seconds between two taps, so each lands on its own screen
constexpr float kChaseDanger = 9.0f;   // metres: a chasing ghost this near sends the player to hide
constexpr float kCalmDistance = 10.0f; // metres: far enough to leave a hiding place

game::PlayerManager* Player(Scene& s) {
  SceneObject* o = s.FindWithTag("Player");
  return o ? o->GetComponent<game::PlayerManager>() : nullptr;
}

game::EnemyManager* Ghost(Scene& s) {
  SceneObject* o = s.Find("Enemy");
  return o ? o->GetComponent<game::EnemyManager>() : nullptr;
}

Vec3 PositionOf(SceneObject* o) { return o ? o->GetTransform().Position() : Vec3{}; }

Vec3 CentreOf(SceneObject* o) {
  if (!o) return {};
  if (auto* box = o->GetComponent<BoxCollider>()) return o->GetTransform().TransformPoint(box->center);
  return o->GetTransform().Position();
}

// Where to look at the note: its centre, or, when the handle lies over it in the same drawer, the corner of
// the note farthest from the handle, which the handle (taken or not) never covers.
Vec3 UncoveredPointOfNote(Scene& scene, SceneObject* note) {
  SceneObject* handle = scene.FindWithTag("ziedas");
  if (!note || !handle || handle->Parent() != note->Parent()) return CentreOf(note);
  const Vec3 h = CentreOf(handle);
  Vec3 best = CentreOf(note);
  float farthest = -1;
  for (float x : {-0.07f, 0.07f})
    for (float z : {-0.05f, 0.05f}) {
      const Vec3 p = note->GetTransform().TransformPoint({x, 0, z});
      const float d = (Vec3{p.x - h.x, 0, p.z - h.z}).Length();
      if (d > farthest) {
        farthest = d;
        best = p;
      }
    }
  return best;
}

// The drawer (tagged "stalcius") an item lies in, if any.
SceneObject* DrawerOf(SceneObject* item) {
  for (SceneObject* o = item ? item->Parent() : nullptr; o; o = o->Parent())
    if (o->Tag() == "stalcius") return o;
  return nullptr;
}

// The attic has no mesh: its stair is climbed by hand, through the hatch, over to the shelf. The mesh
// also keeps a wider berth from walls than the player needs, so it ends in the stair's room by the door,
// and the gap beside the stair to its foot is walked by hand too.
struct AtticWay {
  std::optional<Vec3> stand;  // on the mesh, where the walk by hand starts
  std::vector<Vec3> climb;    // from there to in front of `item`
};

AtticWay WayToAttic(Scene& scene, const HouseMap& map, SceneObject* item) {
  SceneObject* hatch = scene.FindWithTag("liukas");
  Vec3 h = hatch ? PositionOf(hatch) : Vec3{1.7f, 5.27f, -4.3f};
  AtticWay w;
  w.stand = map.OnMesh({h.x, h.y - 2.9f, h.z + 3.1f}, 0.6f);
  Vec3 p = item ? PositionOf(item) : Vec3{h.x, h.y, h.z + 3.5f};
  SceneObject* shelf = item && !DrawerOf(item) ? item->Parent() : nullptr;
  Vec3 facing = shelf ? shelf->GetTransform().Forward() : Vec3{0, 0, -1};
  facing.y = 0;
  facing = facing.Normalized();
  float floorY = h.y + 0.03f;
  float storeyY = w.stand ? w.stand->y : h.y - 2.85f;
  w.climb = {{h.x + 0.9f, storeyY, h.z + 2.7f}, {h.x + 0.9f, storeyY, h.z - 0.62f}, {h.x, storeyY, h.z - 0.65f},
             // on the stair's middle line: its sides run under the attic floor, too low for the head
             {h.x, storeyY + 0.2f, h.z - 0.15f},   {h.x, h.y - 1.5f, h.z + 0.5f},        {h.x, floorY, h.z + 2.4f},          {h.x, floorY, h.z + 2.8f},
             {p.x + facing.x * 0.7f, floorY, p.z + facing.z * 0.7f}};
  return w;
}

nlohmann::json Json(const Vec3& v) {
  auto r = [](float f) { return std::round(f * 100.0f) / 100.0f; };
  return nlohmann::json::array({r(v.x), r(v.y), r(v.z)});
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}

std::string Place(const Vec3& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buf;
}

}  // namespace

// One thing to do at one place: walk where the target can be seen (or into its zone), turn the view on
// it until the game shows it is targeted, press the button, and wait for the effect.
struct AutoPlayer::Errand {
  std::string what;
  Vec3 look{};                    // the point to aim at
  bool aim = true;                // false: a zone; standing in it is enough
  float nearest = 0.6f, farthest = 1.2f;
  Vec3 facing{};                  // non-zero: stand straight in front of the target along it
  std::vector<Vec3> turned;       // where that has no room: in front along these, in turn
  std::vector<Vec3> alternates;   // other points of the target to aim at when its middle is hidden
  size_t alternate = 0;
  double aimedSince = -1;
  std::vector<float> front{0.42f, 0.5f, 0.6f, 0.75f, 0.9f};  // metres in front, nearest first
  std::vector<Vec3> tail;         // corners walked on from the stand point where the mesh does not go
  std::function<bool()> ready;    // the game shows the view rests on the target
  std::string button = "ButtonOpen";
  bool hold = false;              // press and hold the button (lock-picking)
  // The game still holds a look of something that the Open button serves first (its look flags stay
  // until the view rests on something untagged): look away at the ceiling, then back.
  std::function<bool()> shadowed;
  int glance = 0;                 // 1: looking up, 2: just above the target, 0: on it
  std::function<bool()> done;

  enum class Step { Plan, Walk, Aside, Passage, Doorway, Aim, Press, Wait };
  Step step = Step::Plan;
  std::optional<Vec3> stand;
  int passage = -1;
  double since = 0;
  int tries = 0;
  int stucks = 0;
  double stepSince = 0;
  // Going through a doorway: to the spot before it, open it, then straight through its middle.
  int doorStage = 0;
  Vec3 before{}, after{};
};

std::string RunReport::Line() const {
  std::string head = "run " + std::to_string(index) + ": ";
  if (outcome == "escaped") head += "escaped in " + Seconds(escapeSeconds) + " s";
  else head += outcome + " after " + Seconds(gameSeconds) + " s";
  return head + ", caught " + std::to_string(caught) + ", hid " + std::to_string(hid) + ", traps " +
         std::to_string(traps);
}

nlohmann::json RunReport::ToJson() const {
  nlohmann::json j;
  j["run"] = index;
  j["difficulty"] = difficulty;
  j["outcome"] = outcome;
  j["escapeSeconds"] = std::round(escapeSeconds * 10.0) / 10.0;
  j["gameSeconds"] = std::round(gameSeconds * 10.0) / 10.0;
  j["caught"] = caught;
  j["hid"] = hid;
  j["traps"] = traps;
  j["stuckGhosts"] = stuckGhosts;
  j["faults"] = faults;
  j["trace"] = trace;
  if (!where.is_null()) j["where"] = where;
  return j;
}

AutoPlayer::AutoPlayer(Scene& scene, AutoplayOptions options) : scene_(scene), options_(options) {
  auto hands = std::make_unique<Hands>();
  hands_ = hands.get();
  hands_->recording = options_.record;
  hands_->now = [this] { return static_cast<double>(scene_.GetClock().Now()); };
  hands_->onPoll = [this] { Think(); };
  if (Input* input = scene_.Get<Input>()) input->AddBackend(std::move(hands));
  else hands_ = nullptr;
  map_ = std::make_unique<HouseMap>(scene_);
  if (hands_) walker_ = std::make_unique<Walker>(scene_, *hands_);
  run_.index = 1;
  run_.difficulty = WantedDifficulty();
  if (!hands_) done_ = true;
}

AutoPlayer::~AutoPlayer() {
  if (hands_) {
    hands_->onPoll = nullptr;
    hands_->now = nullptr;
  }
}

std::string AutoPlayer::Script() const { return hands_ ? hands_->Script() : std::string(); }

double AutoPlayer::Now() const { return scene_.GetClock().Now(); }

int AutoPlayer::WantedDifficulty() const {
  if (options_.cycleDifficulties) return (run_.index - 1) % 4;
  if (options_.difficulty >= 0) return options_.difficulty;
  return scene_.GetPrefs().GetInt("orvik_difficulty");
}

void AutoPlayer::Trace(const std::string& what) {
  // Goals that take turns (hide, then back to the errand) are noted once.
  for (size_t i = run_.trace.size() > 4 ? run_.trace.size() - 4 : 0; i < run_.trace.size(); ++i)
    if (run_.trace[i].size() >= what.size() && run_.trace[i].compare(run_.trace[i].size() - what.size(), what.size(), what) == 0)
      return;
  // NL_AUTOPLAY_DEBUG=1 prints every goal as it comes, with where the player stands.
  static const bool debug = std::getenv("NL_AUTOPLAY_DEBUG") != nullptr;
  if (debug) {
    std::fprintf(stderr, "[%8.2f] %s  at %s\n", Now(), what.c_str(), Place(walker_->PlayerPosition()).c_str());
    for (const Vec3& c : walker_->CurrentRoute().corners) std::fprintf(stderr, "      corner %s\n", Place(c).c_str());
  }
  run_.trace.push_back(Seconds(Now() - runStart_) + " s: " + what);
  if (run_.trace.size() > 40) run_.trace.erase(run_.trace.begin());
  if (hands_) hands_->Comment(what);
}

bool AutoPlayer::CanvasDraws(const std::string& name) const {
  SceneObject* o = scene_.Find(name);
  if (!o) o = scene_.FindWithTag(name);
  auto* c = o ? o->GetComponent<Canvas>() : nullptr;
  return c && c->Draws();
}

bool AutoPlayer::TextShown(const std::string& name) const {
  SceneObject* o = scene_.Find(name);
  auto* t = o ? o->GetComponent<Text>() : nullptr;
  return t && t->IsActiveAndEnabled();
}

bool AutoPlayer::Clickable(const std::string& widget) const {
  Input* input = scene_.Get<Input>();
  if (!input) return false;
  WidgetLocation at = input->LocateWidget(widget);
  return at.position && at.error.empty();
}

bool AutoPlayer::Tap(const std::string& widget) {
  if (Now() < waitUntil_ || hands_->TapPending()) return false;
  Input* input = scene_.Get<Input>();
  WidgetLocation at = input ? input->LocateWidget(widget) : WidgetLocation{};
  if (!at.position || !at.error.empty()) return false;
  walker_->LiftLook();  // the tap's touch would otherwise become the start of the next look drag
  hands_->Tap(*at.position, widget);
  waitUntil_ = Now() + kTapGap;
  return true;
}

void AutoPlayer::Think() {
  if (done_) return;
  switch (phase_) {
    case Phase::Boot:
      // The first launch measures the frame rate behind the loading screen; wait for the menu.
      if (SceneObject* o = scene_.Find("LoadingUzsklanda"); o && o->GetComponent<Image>() &&
                                                              o->GetComponent<Image>()->IsActiveAndEnabled())
        return;
      if (!CanvasDraws("CanvasMenu")) return;
      phase_ = Phase::Menu;
      phaseSince_ = Now();
      runStart_ = Now();
      return;
    case Phase::Menu: return ThinkMenu();
    case Phase::Playing: return ThinkPlaying();
    case Phase::Ended: return ThinkEnded();
    case Phase::Done: return;
  }
}

// Dialogs that may open over any screen: answered the way that keeps the run going.
bool AutoPlayer::Dialogs() {
  // The age question of the first launch: a birth year typed into its field, then confirmed.
  if (Clickable("ConfirmButton") && Clickable("InputFieldYear")) {
    if (Now() < waitUntil_ || hands_->TapPending()) return true;
    if (ageStep_ == 0 && Tap("InputFieldYear")) ageStep_ = 1;
    else if (ageStep_ == 1) {
      hands_->Type("1990");
      waitUntil_ = Now() + kTapGap;
      ageStep_ = 2;
    } else if (ageStep_ == 2 && Tap("ConfirmButton")) {
      ageStep_ = 0;
      Trace("answered the age question");
    }
    return true;
  }
  ageStep_ = 0;
  for (const char* no : {"ButtonQuitNo", "ButtonRateNo", "PrizeCancelButton", "ButtonWatchAdNo",
                         "ButtonInvalidYearCancel", "EuConsentNoButton", "ButtonMoreGamesNo", "ButtonSettingsNo", "ButtonLanguageNo",
                         "ButtonQualityNo"})
    if (Clickable(no)) return Tap(no), true;
  return false;
}

void AutoPlayer::ThinkMenu() {
  if (Dialogs()) {
    phaseSince_ = Now();
    return;
  }
  if (CanvasDraws("Canvas") && !CanvasDraws("CanvasMenu") && !CanvasDraws("CanvasTask")) {
    StartAttempt();
    return;
  }
  int want = WantedDifficulty();
  run_.difficulty = want;
  int stored = scene_.GetPrefs().GetInt("orvik_difficulty");
  static const char* kLevels[] = {"ButtonEasy", "ButtonMedium", "ButtonHard", "ButtonImpossible"};
  if (want >= 0 && want <= 3 && stored != want && !difficultyTried_) {
    Trace("pick difficulty " + std::to_string(want));
    if (Clickable(kLevels[want])) {
      if (Tap(kLevels[want])) waitUntil_ = Now() + 0.5;
      return;
    }
    if (difficultyOpenedAt_ < 0) {
      if (Clickable("ButtonDifficulty") && Tap("ButtonDifficulty")) difficultyOpenedAt_ = Now();
      if (Now() - phaseSince_ < 10.0) return;
    } else if (Now() - difficultyOpenedAt_ < 3.0) {
      return;
    }
    difficultyTried_ = true;  // no dialog to pick it in: play the stored one
    run_.faults.push_back("the difficulty dialog did not take difficulty " + std::to_string(want));
    run_.difficulty = stored;
  }
  if (Clickable("ButtonDifficultyNo")) {
    Tap("ButtonDifficultyNo");
    return;
  }
  run_.difficulty = stored;
  if (Clickable("ButtonTaskPlay")) {
    Trace("play");
    Tap("ButtonTaskPlay");
    return;
  }
  if (CanvasDraws("CanvasMenu") && Clickable("ButtonPlay")) Tap("ButtonPlay");
}

void AutoPlayer::StartAttempt() {
  phase_ = Phase::Playing;
  phaseSince_ = attemptStart_ = Now();
  errand_.reset();
  code_.clear();
  typed_ = 0;
  hidden_ = false;
  holding_ = false;
  trapStep_ = 0;
  trapTriedAt_ = -100;
  leftHidingAt_ = -100;
  failedUntil_.clear();
  ghostMovedAt_ = Now();
  ghostStuckReported_ = false;
  if (auto* g = Ghost(scene_)) ghostLast_ = PositionOf(&g->Object());
  map_->Scan();
  std::string safeAt;
  if (SceneObject* safe = scene_.Find("seifas")) safeAt = ", the safe at " + Place(PositionOf(safe));
  Trace("run started at difficulty " + std::to_string(run_.difficulty) + safeAt);
}

void AutoPlayer::ThinkEnded() {
  walker_->Release();
  // A player who escaped watches the time counted down to their own before going on (at most 15 s).
  const bool success = CanvasDraws("CanvasSuccess");
  SceneObject* internal = scene_.Find("Internal");
  auto* count = internal ? internal->GetComponent<game::CompleteTextAnimation>() : nullptr;
  const bool counting = success && count && count->timeAnimActive && Now() - phaseSince_ < 15;
  goal_ = counting ? "watch the time counted" : success ? "look at the success screen" : "back to the menu";
  if (Now() - phaseSince_ < 1.5 || counting) return;  // let the end screen come up
  if (Clickable("ButtonSuccessMenu")) Tap("ButtonSuccessMenu");
  else if (Clickable("ButtonFailMenu")) Tap("ButtonFailMenu");
  else if (Clickable("ButtonQuitYesToMenu")) Tap("ButtonQuitYesToMenu");
  else if (CanvasDraws("Canvas") && Clickable("ButtonQuitToMenu")) Tap("ButtonQuitToMenu");
  if (CanvasDraws("CanvasMenu")) {
    phase_ = reports_.size() >= static_cast<size_t>(options_.runs) ? Phase::Done : Phase::Menu;
    phaseSince_ = Now();
    if (phase_ == Phase::Done) {
      done_ = true;
      hands_->ReleaseAll();
    }
  }
}

void AutoPlayer::FinishRun(const std::string& outcome) {
  walker_->Release();
  if (holding_) hands_->Up(Hands::kHoldFinger), holding_ = false;
  run_.outcome = outcome;
  run_.gameSeconds = Now() - runStart_;
  if (auto* pm = Player(scene_); pm && outcome == "escaped") run_.escapeSeconds = pm->sessionTime;
  reports_.push_back(run_);
  if (onRunEnd) onRunEnd(run_);
  RunReport next;
  next.index = run_.index + 1;
  run_ = next;
  difficultyTried_ = false;
  difficultyOpenedAt_ = -1;
  runStart_ = Now();
}

nlohmann::json AutoPlayer::Where() const {
  nlohmann::json w;
  auto* pm = Player(scene_);
  w["player"] = Json(walker_->PlayerPosition());
  if (auto* g = Ghost(scene_)) {
    w["ghost"] = Json(PositionOf(&g->Object()));
    w["ghostChasing"] = g->isChasing;
    w["ghostInactive"] = g->isGameOover;
    w["ghostResting"] = g->waitingForIdle;
    w["ghostFrozen"] = g->enemyFreezed;
  }
  for (const char* tag : {"popierelis", "raktas", "ziedas", "lockpick", "trapItem"})
    if (SceneObject* o = scene_.FindWithTag(tag)) w[tag] = Json(PositionOf(o));
  if (SceneObject* safe = scene_.Find("seifas")) w["safe"] = Json(PositionOf(safe));
  if (pm) {
    w["hasKey"] = pm->hasKey;
    w["seifasOpen"] = pm->seifasOpen;
    w["hasHandle"] = pm->hasHandle;
    w["hasLockpick"] = pm->hasLockpick;
    w["hidden"] = pm->playerHidden;
    w["lying"] = pm->guli;
  }
  w["goal"] = goal_;
  return w;
}

void AutoPlayer::SoftLock() {
  run_.faults.push_back("soft-lock: neither escaped nor caught in " + Seconds(Now() - attemptStart_) +
                        " s; player at " + Place(walker_->PlayerPosition()) + ", goal \"" + goal_ + "\"");
  run_.where = Where();
  FinishRun("soft-lock");
  phase_ = Phase::Ended;
  phaseSince_ = Now();
}

void AutoPlayer::WatchGhost() {
  game::EnemyManager* g = Ghost(scene_);
  if (!g) return;
  Vec3 at = PositionOf(&g->Object());
  bool shouldWalk = !g->isGameOover && !g->waitingForIdle && !g->enemyFreezed;
  if (!shouldWalk || FlatDistance(at, ghostLast_) > 0.05f || std::fabs(at.y - ghostLast_.y) > 0.05f) {
    ghostLast_ = at;
    ghostMovedAt_ = Now();
    return;
  }
  if (!ghostStuckReported_ && Now() - ghostMovedAt_ > options_.stuckGhostSeconds) {
    ghostStuckReported_ = true;
    ++run_.stuckGhosts;
    run_.faults.push_back("stuck ghost: no move for " + Seconds(Now() - ghostMovedAt_) + " s at " + Place(at) +
                          (g->isChasing ? " while chasing" : " while walking"));
    if (run_.where.is_null()) run_.where = Where();
  }
}

void AutoPlayer::ThinkPlaying() {
  game::PlayerManager* pm = Player(scene_);
  if (!pm) return;
  if (CanvasDraws("CanvasSuccess")) {
    Trace("escaped");
    FinishRun("escaped");
    phase_ = Phase::Ended;
    phaseSince_ = Now();
    return;
  }
  if (CanvasDraws("CanvasFail") || pm->isGameOver) {
    walker_->Release();
    if (holding_) hands_->Up(Hands::kHoldFinger), holding_ = false;
    ++run_.caught;
    Trace("caught");
    phase_ = Phase::Ended;
    phaseSince_ = Now();
    if (run_.caught >= options_.maxCatches) FinishRun("gave up");
    return;
  }
  WatchGhost();
  static const bool verbose = std::getenv("NL_AUTOPLAY_DEBUG") && std::string(std::getenv("NL_AUTOPLAY_DEBUG")) == "2";
  if (verbose && static_cast<int>(Now() * 2) != static_cast<int>((Now() - scene_.GetClock().DeltaTime()) * 2)) {
    const Route& r = walker_->CurrentRoute();
    size_t n = walker_->NextCorner();
    std::fprintf(stderr, "  %.1f at %s heading %.0f pitch %.0f next %s %s\n", Now(), Place(walker_->PlayerPosition()).c_str(),
                 walker_->Heading(), walker_->Pitch(), n < r.corners.size() ? Place(r.corners[n]).c_str() : "-",
                 goal_.c_str());
  }
  if (Now() - attemptStart_ > options_.softLockSeconds) return SoftLock();
  if (Dialogs()) return;
  if (Keypad() || NoteView() || Hiding() || Posture() || SetTrap() || Danger()) return;
  NextGoal();
}

// The keypad: types the code read from the note, then the confirm key.
bool AutoPlayer::Keypad() {
  if (!CanvasDraws("canvSeifas")) {
    typed_ = 0;
    return false;
  }
  walker_->Release();
  game::PlayerManager* pm = Player(scene_);
  goal_ = "type the code";
  if (code_.empty() || (pm && pm->seifasOpen)) {
    Tap("ButtonSeifasClose");
    return true;
  }
  if (typed_ < code_.size()) {
    if (Tap("Button" + code_.substr(typed_, 1))) ++typed_;
  } else if (typed_ == code_.size()) {
    if (Tap("Button#")) ++typed_;
  } else if (Now() > waitUntil_ + 1.0) {
    // Still shut: clear and type again.
    if (Tap("Button*")) typed_ = 0;
  }
  return true;
}

// The note view: reads the code off the screen and closes it.
bool AutoPlayer::NoteView() {
  if (!TextShown("PopierelisText")) {
    noteSince_ = -1;
    return false;
  }
  walker_->Release();
  SceneObject* o = scene_.Find("PopierelisText");
  std::string text = o->GetComponent<Text>()->GetText();
  std::string digits;
  for (char c : text) {
    if (c == '#') break;
    if (c >= '0' && c <= '9') digits += c;
  }
  if (!digits.empty() && code_ != digits) {
    code_ = digits;
    Trace("read the code " + code_);
  }
  goal_ = "close the note";
  // A moment to read it, as a person would.
  if (noteSince_ < 0) noteSince_ = Now();
  if (Now() - noteSince_ < 1.2) return true;
  if (Tap("ButtonCancelPopierelis")) noteSince_ = -1;
  return true;
}

// Lying in a hiding place: stays until the ghost has been calm and far for a while.
bool AutoPlayer::Hiding() {
  game::PlayerManager* pm = Player(scene_);
  if (!pm || !pm->guli) {
    if (hidden_ && Now() - hiddenSince_ > 25.0) leftHidingAt_ = Now();
    hidden_ = false;
    return false;
  }
  walker_->Release();
  if (!hidden_) {
    hidden_ = true;
    hiddenSince_ = ghostCalmSince_ = chasedAt_ = Now();
    ++run_.hid;
  }
  goal_ = "hide from the ghost";
  game::EnemyManager* g = Ghost(scene_);
  bool calm = !g || g->isGameOover ||
              (!g->isChasing && FlatDistance(PositionOf(&g->Object()), walker_->PlayerPosition()) > kCalmDistance);
  if (!calm) ghostCalmSince_ = Now();
  // A ghost that walks on close by without chasing would keep the player in for good: after a while
  // in hiding, out once it has not chased for some seconds, wherever it is.
  double unchased = Now() - (g && g->isChasing ? Now() : chasedAt_);
  if (g && g->isChasing) chasedAt_ = Now();
  bool longEnough = Now() - hiddenSince_ > 25.0 && unchased > 8.0;
  if ((Now() - ghostCalmSince_ > 4.0 && Now() - hiddenSince_ > 3.0) || longEnough || Now() - hiddenSince_ > 45.0)
    Tap("ButtonHide");
  return true;
}

// The traps in stock, as the trap button's count shows them.
int AutoPlayer::TrapStock() const {
  SceneObject* o = scene_.Find("TextTrapCount");
  auto* t = o ? o->GetComponent<Text>() : nullptr;
  if (!t || !t->IsActiveAndEnabled()) return 0;
  return std::atoi(t->GetText().c_str());
}

// A trap laid in the ghost's way while it comes: the trap button, the view down on the floor between
// the player and the ghost, then the hold button until the trap is set. Only with a trap in stock and
// the ghost close enough to come this way but far enough to leave the time the hold takes.
bool AutoPlayer::SetTrap() {
  game::EnemyManager* g = Ghost(scene_);
  game::PlayerManager* pm = Player(scene_);
  if (!g || !pm || g->isGameOover || pm->guli || (holding_ && trapStep_ == 0)) return false;
  Vec3 me = walker_->FeetPosition();
  Vec3 ghost = PositionOf(&g->Object());
  float d = FlatDistance(ghost, me);
  bool sameFloor = std::fabs(ghost.y - me.y) < 1.6f;
  auto stop = [&](bool laid) {
    if (holding_) hands_->Up(Hands::kHoldFinger), holding_ = false;
    if (laid) ++run_.traps, Trace("trap set");
    trapStep_ = 0;
    trapTriedAt_ = Now();
    return false;
  };
  if (trapStep_ == 0) {
    if (Now() - trapTriedAt_ < 20.0 || !sameFloor || d < 4.0f || d > 9.0f) return false;
    if (!g->isChasing && d > 6.0f) return false;
    if (g->enemyFreezed || TrapStock() < 1 || !Clickable("ButtonTrap")) return false;
    stockBefore_ = TrapStock();
    walker_->Release();
    if (!Tap("ButtonTrap")) return false;
    Trace("set a trap");
    trapStep_ = 1;
    trapSince_ = Now();
    return true;
  }
  goal_ = "set a trap";
  walker_->StopWalking();
  if (TrapStock() < stockBefore_) return stop(true);
  if (Now() - trapSince_ > 6.0 || (d < 1.5f && sameFloor)) return stop(false);
  // The floor a step and a half towards the ghost.
  Vec3 towards = ghost - me;
  towards.y = 0;
  Vec3 spot = me + towards.Normalized() * 1.5f + Vec3{0, 0.02f, 0};
  bool aimed = walker_->Aim(spot, 3.0f);
  if (trapStep_ == 1) {
    if (aimed && Clickable("ButtonTraping")) {
      Input* input = scene_.Get<Input>();
      WidgetLocation at = input->LocateWidget("ButtonTraping");
      if (!at.position) return true;
      walker_->LiftLook();
      hands_->Down(Hands::kHoldFinger, *at.position);
      holding_ = true;
      trapStep_ = 2;
      Trace("hold ButtonTraping");
    }
    return true;
  }
  if (!holding_) return stop(false);
  return true;
}

// Crouching lowers the ghost's line of sight: the player sneaks on while the ghost walks close by
// without having seen it, and stands again to run when it is chased or the ghost has gone.
bool AutoPlayer::Posture() {
  game::EnemyManager* g = Ghost(scene_);
  game::PlayerManager* pm = Player(scene_);
  if (!g || !pm || pm->guli || holding_ || Now() - crouchTappedAt_ < 1.0 || !Clickable("ButtonCrouch")) return false;
  Vec3 me = walker_->FeetPosition();
  Vec3 ghost = PositionOf(&g->Object());
  float d = FlatDistance(ghost, me);
  bool sameFloor = std::fabs(ghost.y - me.y) < 1.6f;
  bool walking = !errand_ || errand_->step == Errand::Step::Walk;
  // Behind it: crouched, a turn of its head finds the player under the line of furniture.
  Vec3 seen = me - ghost;
  seen.y = 0;
  bool behind = Dot(g->Object().GetTransform().Forward(), seen.Normalized()) < -0.2f;
  bool sneak = walking && !g->isGameOover && !g->isChasing && sameFloor && behind && d > 4.0f && d < 8.0f;
  bool stand = g->isGameOover || g->isChasing || !sameFloor || !behind || d > 10.0f || d < 3.5f;
  if (!((pm->standing && sneak) || (!pm->standing && stand))) return false;
  bool wasStanding = pm->standing;
  if (!Tap("ButtonCrouch")) return false;
  crouchTappedAt_ = Now();
  Trace(wasStanding ? "crouch" : "stand up");
  return true;
}

// A chasing ghost close by: hide in the nearest hiding place that lies away from it, or else run away
// from it (it walks slower than the player at the lower difficulties).
bool AutoPlayer::Danger() {
  game::EnemyManager* g = Ghost(scene_);
  game::PlayerManager* pm = Player(scene_);
  auto evading = [this] {
    return errand_ && (errand_->what.rfind("hide", 0) == 0 || errand_->what.rfind("run away", 0) == 0);
  };
  if (!g || !pm || g->isGameOover) {
    if (evading()) errand_.reset();
    return false;
  }
  Vec3 me = walker_->FeetPosition();
  Vec3 ghost = PositionOf(&g->Object());
  float d = FlatDistance(ghost, me);
  // Off the mesh, on a walk by hand (the attic's stair): no way to run from here but on along it.
  if (!map_->OnMesh(me, 0.4f)) {
    if (evading()) errand_.reset();
    return false;
  }
  // A ghost walking close by on the same floor will see the player at its next look: get out of its
  // way before it does.
  // Not again just after leaving a hiding place: it would only send the player back in.
  bool near = d < 5.5f && std::fabs(ghost.y - me.y) < 1.6f && Now() - leftHidingAt_ > 20.0;
  if (!g->isChasing && !near) {
    if (evading()) errand_.reset();
    return false;
  }
  if (d > kChaseDanger && !evading()) return false;
  // The gate's lock is nearly picked: finishing wins over hiding.
  if (holding_) return false;
  if (evading()) {
    goal_ = errand_->what;
    return Run(*errand_) || true;
  }
  std::vector<SceneObject*> zones;
  for (const char* tag : {"lova", "stalas", "vonia"})
    for (SceneObject* z : scene_.FindAllWithTag(tag)) zones.push_back(z);
  scene_.ForEachDepthFirst([&](SceneObject& o) {
    if (o.Name().rfind("SpintaZona", 0) == 0) zones.push_back(&o);
  });
  std::optional<Vec3> best;
  float bestLen = 1e9f;
  std::string bestName;
  for (SceneObject* z : zones) {
    Vec3 c = CentreOf(z);
    if (FlatDistance(c, me) > 12.0f || std::fabs(c.y - me.y) > 2.5f) continue;
    // Not one the ghost is nearer to, nor one whose way runs past it.
    if (FlatDistance(c, ghost) < FlatDistance(c, me) && d < 6.0f) continue;
    auto p = map_->OnMesh(c - Vec3{0, 0.5f, 0}, 0.8f);
    if (!p) continue;
    auto route = map_->Plan(me, *p);
    if (!route || route->throughCellar || route->length > 12.0f) continue;
    bool pastGhost = false;
    for (const Vec3& corner : route->corners)
      if (FlatDistance(corner, ghost) < 2.0f && std::fabs(corner.y - ghost.y) < 1.5f) pastGhost = true;
    if (pastGhost) continue;
    if (route->length < bestLen) bestLen = route->length, best = *p, bestName = z->Name();
  }
  auto e = std::make_unique<Errand>();
  if (best) {
    e->what = "hide in " + bestName;
    e->look = *best;
    e->stand = *best;
    e->button = "ButtonHide";
    e->ready = [this] { return Clickable("ButtonHide"); };
    e->done = [pm] { return pm->guli; };
  } else {
    // Away from the ghost: the farthest usable spot among the passages' sides within reach.
    std::optional<Vec3> away;
    float bestScore = -1e9f;
    Vec3 from = me - ghost;
    from.y = 0;
    from = from.Normalized();
    for (const Passage& p : map_->Passages()) {
      if (FlatDistance(p.at, me) > 14.0f || FlatDistance(p.at, me) < 3.0f) continue;
      Vec3 dir = p.at - me;
      dir.y = 0;
      float score = Dot(dir.Normalized(), from) * 10.0f + FlatDistance(p.at, ghost) - FlatDistance(p.at, me) * 0.3f;
      if (score <= bestScore) continue;
      auto q = map_->OnMesh(p.at + p.normal * 1.0f, 0.4f);
      if (!q) continue;
      bestScore = score;
      away = q;
    }
    if (!away) return false;
    e->what = "run away from the ghost";
    e->look = *away;
    e->stand = *away;
    e->button.clear();
    e->ready = [] { return true; };
    auto ghostObj = &g->Object();
    e->done = [this, g, ghostObj] {
      return !g->isChasing || FlatDistance(PositionOf(ghostObj), walker_->PlayerPosition()) > 13.0f;
    };
  }
  e->aim = false;
  errand_ = std::move(e);
  Trace(errand_->what);
  goal_ = errand_->what;
  Run(*errand_);
  return true;
}

void AutoPlayer::NextGoal() {
  game::PlayerManager* pm = Player(scene_);
  auto drawerFor = [&](SceneObject* item, const std::string& itemWhat) -> std::unique_ptr<Errand> {
    SceneObject* drawer = DrawerOf(item);
    auto* door = drawer ? drawer->GetComponent<game::Door>() : nullptr;
    if (!door || door->doorState) return nullptr;
    auto e = std::make_unique<Errand>();
    e->what = "open the drawer with the " + itemWhat;
    e->look = CentreOf(drawer);
    e->facing = drawer->GetTransform().Forward();
    e->front = {0.8f, 0.95f, 0.65f};  // clear of the drawer as it slides out
    e->nearest = 0.7f;
    e->farthest = 1.2f;
    e->ready = [this, pm, door] { return pm->komodosRef.Get() == door && Clickable("ButtonOpen"); };
    e->done = [door] { return door->doorState; };
    return e;
  };
  // The Open button serves the first look flag the game holds, in this order.
  auto before = [pm](int rank) {
    bool flags[] = {pm->seeKey, pm->seePopierelis, pm->seeLiukas || pm->seeLiukas2, pm->seeHandle,
                    pm->seeLockpick, pm->seeMygtukas};
    for (int i = 0; i < rank && i < 6; ++i)
      if (flags[i]) return true;
    return false;
  };
  auto take = [&](SceneObject* item, const std::string& what, std::function<bool()> sees,
                  std::function<bool()> done, int rank) {
    auto e = std::make_unique<Errand>();
    e->what = what;
    e->shadowed = [before, rank] { return before(rank); };
    e->look = CentreOf(item);
    e->nearest = 0.55f;
    e->farthest = 1.1f;
    e->ready = [this, sees] { return sees() && Clickable("ButtonOpen"); };
    e->done = std::move(done);
    if (SceneObject* drawer = DrawerOf(item)) e->facing = drawer->GetTransform().Forward();
    if (auto* box = item->GetComponent<BoxCollider>()) {
      // The top corners, a little inside: what shows over an edge when the middle does not.
      for (float x : {-0.4f, 0.4f})
        for (float z : {-0.4f, 0.4f})
          e->alternates.push_back(item->GetTransform().TransformPoint(
              box->center + Vec3{box->size.x * x, box->size.y * 0.45f, box->size.z * z}));
    }
    return e;
  };

  std::unique_ptr<Errand> next;
  bool descending = errand_ && errand_->what == "climb down from the attic";
  Vec3 feet = walker_->FeetPosition();
  // Beside the attic's stair the mesh is only a scrap that leads nowhere: off it as from the attic.
  auto besideStair = [&](const AtticWay& way) {
    return way.stand && feet.y > way.stand->y - 0.3f && FlatDistance(feet, *way.stand) > 0.8f &&
           FlatDistance(feet, way.climb[2]) < 3.5f && !map_->Plan(feet, *way.stand);
  };
  AtticWay way;
  if (pm->hasLockpick && feet.y > 2.0f) way = WayToAttic(scene_, *map_, scene_.FindWithTag("lockpick"));
  if (pm->hasLockpick && way.stand && (feet.y > 3.2f || descending || besideStair(way))) {
    // Done in the attic: the way back down, the climb walked backwards.
    auto e = std::make_unique<Errand>();
    e->what = "climb down from the attic";
    e->tail.assign(way.climb.rbegin(), way.climb.rend());
    e->tail.push_back(*way.stand);
    e->stand = *way.stand;
    e->look = *way.stand;
    e->aim = false;
    e->button.clear();
    e->done = [this, way] { return walker_->FeetPosition().y < way.stand->y + 0.4f && FlatDistance(walker_->FeetPosition(), *way.stand) < 1.0f; };
    next = std::move(e);
  } else if (code_.empty()) {
    SceneObject* note = scene_.FindWithTag("popierelis");
    if (!note) return;
    next = drawerFor(note, "note");
    if (!next)
      next = take(note, "read the note", [pm] { return pm->seePopierelis; },
                  [this] { return !code_.empty() || TextShown("PopierelisText"); }, 1);
    if (next && next->what == "read the note") next->look = UncoveredPointOfNote(scene_, note);
  } else if (!pm->seifasOpen) {
    // The safe's door: looking at it offers the keypad (its zone does too, but the look ray takes the
    // Open button away again when it has just left something else).
    SceneObject* safeDoor = scene_.Find("SeifoDureles");
    if (!safeDoor) return;
    auto e = std::make_unique<Errand>();
    e->what = "open the keypad of the safe";
    e->look = CentreOf(safeDoor);
    e->facing = safeDoor->Parent() ? safeDoor->Parent()->GetTransform().Forward() : Vec3{};
    e->front = {0.9f, 1.1f, 0.75f};
    e->nearest = 0.7f;
    e->farthest = 1.3f;
    e->ready = [this, pm] { return pm->actualItem == 4 && Clickable("ButtonOpen"); };
    e->done = [this, pm] { return pm->seifasOpen || CanvasDraws("canvSeifas"); };
    next = std::move(e);
  } else if (!pm->hasKey) {
    SceneObject* key = scene_.FindWithTag("raktas");
    if (!key) return;
    next = take(key, "take the key", [pm] { return pm->seeKey; }, [pm] { return pm->hasKey; }, 0);
    // Straight in front of the safe: its open door swings out to one side and hides the key from the
    // other.
    if (SceneObject* safe = scene_.Find("seifas")) {
      next->facing = safe->GetTransform().Forward();
      next->front = {0.85f, 1.0f, 0.7f, 1.15f};
      // The door hangs on the safe's left and swings out there: in a corner with no room straight in
      // front, look in from its other side.
      Vec3 f = next->facing, r = safe->GetTransform().Right();
      for (float deg : {15.0f, 30.0f, 45.0f}) {
        float a = deg * kDegToRad;
        next->turned.push_back(f * std::cos(a) + r * std::sin(a));
      }
    }
  } else if (!pm->hasLockpick) {
    SceneObject* pick = scene_.FindWithTag("lockpick");
    if (!pick) return;
    // The attic has no mesh: climb its stair by hand, through the hatch, over to the shelf.
    bool attic = PositionOf(pick).y > 4.6f;
    std::optional<Vec3> stairFoot;
    std::vector<Vec3> climb;
    if (attic) {
      AtticWay way = WayToAttic(scene_, *map_, pick);
      stairFoot = way.stand;
      climb = way.climb;
    }
    bool needHandle = attic && !pm->liukasOpen && !pm->hasHandle;
    if (!pm->hasHandle && !attic) {
      // The attic hatch opens only with the handle: fetch it first when the way goes through it.
      auto usable = [pm](const Passage& p) {
        if (p.kind == Passage::Kind::Door) return p.door && !p.door->closed && (!p.door->requiresKey || pm->hasKey);
        return p.kind == Passage::Kind::Hatch || p.kind == Passage::Kind::SecretShelf;
      };
      if (auto spot = map_->StandPoint(walker_->FeetPosition(), CentreOf(pick), 0.55f, 1.1f))
        if (auto route = map_->PlanAround(walker_->FeetPosition(), *spot, usable))
          for (const Crossing& c : route->crossings)
            if (map_->Passages()[c.passage].kind == Passage::Kind::Hatch) needHandle = true;
    }
    if (needHandle) {
      SceneObject* handle = scene_.FindWithTag("ziedas");
      if (!handle) return;
      next = drawerFor(handle, "handle");
      if (!next)
        next = take(handle, "take the handle", [pm] { return pm->seeHandle; }, [pm] { return pm->hasHandle; }, 3);
    } else {
      next = take(pick, "take the lockpick", [pm] { return pm->seeLockpick; }, [pm] { return pm->hasLockpick; }, 4);
      if (attic && stairFoot) {
        next->stand = *stairFoot;
        next->tail = climb;
        next->facing = {};
      }
    }
  } else {
    SceneObject* gate = nullptr;
    for (const Passage& p : map_->Passages())
      if (p.kind == Passage::Kind::Door && p.number == 30) gate = p.target;
    if (!gate) return;
    auto e = std::make_unique<Errand>();
    e->what = "pick the lock of gate 30";
    e->look = CentreOf(gate);
    e->nearest = 0.9f;
    e->farthest = 1.5f;
    e->button = "ButtonUnlock";
    e->hold = true;
    e->ready = [this] { return Clickable("ButtonUnlock"); };
    e->done = [this, pm] { return pm->unlockedDoor30 || CanvasDraws("CanvasSuccess"); };
    next = std::move(e);
  }
  if (!next) return;
  if (!errand_ || errand_->what != next->what) {
    for (auto& [what, until] : failedUntil_)
      if (what == next->what && Now() < until) {
        goal_ = "wait before trying again to " + what;
        walker_->Release();
        return;
      }
    Trace(next->what);
    errand_ = std::move(next);
  }
  goal_ = errand_->what + (holding_ ? " (holding)" : "");
  Run(*errand_);
}

bool AutoPlayer::OpenPassage(int index) {
  const Passage& p = map_->Passages()[index];
  game::PlayerManager* pm = Player(scene_);
  walker_->StopWalking();
  Vec3 look = p.kind == Passage::Kind::SecretShelf ? CentreOf(p.target) : CentreOf(p.target);
  if (p.kind == Passage::Kind::Door) look.y = std::min(look.y, p.at.y + 1.1f);
  std::function<bool()> ready;
  switch (p.kind) {
    case Passage::Kind::Door: ready = [pm, &p] { return pm->doorRef.Get() == p.door; }; break;
    case Passage::Kind::Hatch: ready = [pm] { return pm->seeLiukas; }; break;
    case Passage::Kind::SecretShelf: ready = [pm] { return pm->seeMygtukas; }; break;
    case Passage::Kind::CellarHatch:
    case Passage::Kind::Boarded: return false;
  }
  bool aimed = walker_->Aim(look, 3.0f);
  if (aimed && ready() && Clickable("ButtonOpen")) return Tap("ButtonOpen");
  return false;
}

bool AutoPlayer::Run(Errand& e) {
  game::PlayerManager* pm = Player(scene_);
  double now = Now();
  auto setStep = [&](Errand::Step s) {
    e.step = s;
    e.stepSince = now;
  };
  auto fail = [&](const std::string& why) {
    Trace("could not " + e.what + ": " + why);
    failedUntil_.push_back({e.what, now + 6.0});
    walker_->Release();
    errand_.reset();
    return false;
  };
  if (e.done && e.done()) {
    if (e.hold && holding_) hands_->Up(Hands::kHoldFinger), holding_ = false;
    if (errand_.get() == &e) errand_.reset();
    return true;
  }
  auto passable = [&](const Passage& p) {
    switch (p.kind) {
      case Passage::Kind::Door: return p.door && !p.door->closed && (!p.door->requiresKey || pm->hasKey) && p.number != 30;
      case Passage::Kind::Hatch: return pm->hasHandle || pm->liukasOpen;
      case Passage::Kind::CellarHatch: return false;
      case Passage::Kind::Boarded: return false;
      case Passage::Kind::SecretShelf: return true;
    }
    return false;
  };
  auto open = [&](const Passage& p) {
    switch (p.kind) {
      case Passage::Kind::Door: return p.door && p.door->doorState;
      case Passage::Kind::Hatch: return pm->liukasOpen;
      case Passage::Kind::CellarHatch: return false;
      case Passage::Kind::Boarded: return false;
      case Passage::Kind::SecretShelf: return pm->mygtukasPressed;
    }
    return false;
  };

  switch (e.step) {
    case Errand::Step::Plan: {
      Vec3 me = walker_->FeetPosition();
      if (!e.stand && (e.facing.x != 0 || e.facing.z != 0) && e.tries < 2)
        e.stand = map_->StandInFront(me, e.look, e.facing, e.front);
      // Then turned towards the side to look from (away from a door that swung open), wider each time.
      for (size_t i = 0; !e.stand && i < e.turned.size(); ++i)
        if (e.tries < 4) e.stand = map_->StandInFront(me, e.look, e.turned[i], e.front);
      if (!e.stand) e.stand = map_->StandPoint(me, e.look, e.nearest, e.farthest);
      if (!e.stand) {
        // Off the mesh (pressed off it by furniture, or at the end of a walk by hand): back onto it first.
        if (!map_->OnMesh(me, 0.4f))
          if (auto back = map_->OnMesh(me, 2.0f)) {
            Route step;
            step.corners = {me, *back};
            step.length = FlatDistance(me, *back);
            walker_->Follow(step);
            setStep(Errand::Step::Aside);
            return false;
          }
        return fail("no place to stand near " + Place(e.look));
      }
      auto route = map_->PlanAround(me, *e.stand, [&](const Passage& p) { return open(p) || passable(p); });
      size_t k = 0;
      for (size_t i = 1; i < e.tail.size(); ++i)
        if ((e.tail[i] - me).Length() < (e.tail[k] - me).Length()) k = i;
      bool onTail = !e.tail.empty() && e.stand &&
                    (me.y > e.stand->y + 0.5f ||
                     ((e.tail[k] - me).Length() < 1.5f && (e.tail[k] - me).Length() < (*e.stand - me).Length()));
      if (onTail) {
        // Already on the way, off the mesh: on from the nearest corner of the tail.
        if (k + 1 < e.tail.size() && (e.tail[k] - me).Length() < 0.6f) ++k;
        Route climb;
        climb.corners = {me};
        climb.corners.insert(climb.corners.end(), e.tail.begin() + static_cast<long>(k), e.tail.end());
        map_->FindCrossings(climb);
        route = climb;
      } else if (route && !e.tail.empty()) {
        route->corners.insert(route->corners.end(), e.tail.begin(), e.tail.end());
        map_->FindCrossings(*route);
      }
      if (!route) {
        auto shortest = map_->Plan(me, *e.stand);
        std::string why = "no way to " + Place(*e.stand);
        if (shortest && shortest->throughCellar) why = "the way runs through the cellar";
        if (shortest)
          for (const Crossing& c : shortest->crossings)
            if (!open(map_->Passages()[c.passage]) && !passable(map_->Passages()[c.passage]))
              why = "the way is shut at " + map_->Passages()[c.passage].name;
        return fail(why);
      }
      walker_->Follow(*route);
      setStep(Errand::Step::Walk);
      [[fallthrough]];
    }
    case Errand::Step::Walk: {
      // A doorway ahead: go through it by its middle, opening it first; any other shut passage: stop
      // before it and open it.
      const Route& r = walker_->CurrentRoute();
      float walked = r.length - walker_->Remaining();
      Vec3 eye = walker_->EyePosition();
      for (const Crossing& c : r.crossings) {
        const Passage& p = map_->Passages()[c.passage];
        if (c.along < walked - 0.2f) continue;
        float ahead = c.along - walked;
        if (p.kind == Passage::Kind::Door) {
          if (ahead > 2.4f) break;
          // Which way the route goes through it: towards the corner after the doorway.
          Vec3 n = p.target && p.target->Parent() ? p.target->Parent()->GetTransform().Forward() : Vec3{0, 0, 1};
          n.y = 0;
          n = n.Normalized();
          Vec3 beyond = r.corners.back();
          float along = 0;
          for (size_t i = 0; i + 1 < r.corners.size(); ++i) {
            along += (r.corners[i + 1] - r.corners[i]).Length();
            if (along > c.along + 0.6f) {
              beyond = r.corners[i + 1];
              break;
            }
          }
          if (Dot(beyond - p.at, n) < 0) n = -n;
          std::optional<Vec3> before, after;
          for (float d : {1.25f, 1.0f, 0.8f})
            if (!before) before = map_->OnMesh(p.at - n * d + Vec3{0, 0.1f, 0}, 0.3f);
          // Far enough beyond it to be clear of a leaf that swung open to that side.
          float clearLeaf = std::max(0.9f, p.width + 0.35f);
          for (float d : {clearLeaf, 1.1f, 0.9f, 0.7f})
            if (!after) after = map_->OnMesh(p.at + n * d + Vec3{0, 0.1f, 0}, 0.3f);
          if (!before || !after) break;  // no room to line up: walk the route as it is
          e.passage = c.passage;
          e.before = *before;
          e.after = *after;
          // Already lined up in front of an open doorway: straight through.
          Vec3 me = walker_->PlayerPosition();
          bool lined = open(p) && Dot(me - p.at, n) < 0 && Dot(me - p.at, n) > -1.4f &&
                       std::fabs(Dot(me - p.at, Vec3{n.z, 0, -n.x})) < 0.2f;
          e.doorStage = lined ? 2 : 0;
          walker_->StopWalking();
          if (lined) {
            Route through;
            through.corners = {me, p.at, e.after};
            walker_->Follow(through);
          }
          setStep(Errand::Step::Doorway);
          return false;
        }
        if (open(p)) continue;
        float reach = (CentreOf(p.target) - eye).Length();
        bool close = p.kind == Passage::Kind::Hatch ? reach < 1.7f : (ahead < 1.25f || reach < 1.3f);
        if (p.kind == Passage::Kind::SecretShelf) close = FlatDistance(walker_->PlayerPosition(), CentreOf(p.target)) < 1.4f;
        if (close) {
          e.passage = c.passage;
          Trace("open " + p.name);
          setStep(Errand::Step::Passage);
          return false;
        }
        break;
      }
      Walker::Status s = walker_->Step();
      if (s == Walker::Status::Arrived) setStep(e.aim ? Errand::Step::Aim : Errand::Step::Press);
      if (s == Walker::Status::Stuck) {
        if (++e.stucks > 5) return fail("stuck at " + Place(walker_->PlayerPosition()));
        if (!e.tail.empty() && !map_->OnMesh(walker_->FeetPosition(), 0.3f)) {
          // Off the mesh on the walk by hand: on again from the nearest corner.
          walker_->StopWalking();
          setStep(Errand::Step::Plan);
          return false;
        }
        Trace("stuck, stepping aside");
        // Something the mesh does not know (an open leaf, a loose box) is in the way: step aside, to the
        // left and to the right in turn, then plan again from there.
        Vec3 me = walker_->FeetPosition();
        float h = walker_->Heading() * kDegToRad;
        Vec3 side{std::cos(h), 0, -std::sin(h)};
        if (e.stucks % 2) side = -side;
        Vec3 back{-std::sin(h), 0, -std::cos(h)};
        std::optional<Vec3> aside;
        for (float d : {0.8f, 0.5f})
          if (!aside) aside = map_->OnMesh(me + (side + back * 0.5f) * d, 0.3f);
        if (aside) {
          Route step;
          step.corners = {me, *aside};
          step.length = FlatDistance(me, *aside);
          walker_->Follow(step);
          e.doorStage = 0;
          e.stepSince = now;
          setStep(Errand::Step::Aside);
          return false;
        }
        e.stand.reset();
        setStep(Errand::Step::Plan);
      }
      return false;
    }
    case Errand::Step::Aside: {
      Walker::Status s = walker_->Step(true);
      if (s != Walker::Status::Walking || now - e.stepSince > 2.0) {
        walker_->StopWalking();
        setStep(Errand::Step::Plan);
      }
      return false;
    }
    case Errand::Step::Doorway: {
      const Passage& p = map_->Passages()[e.passage];
      Vec3 me = walker_->PlayerPosition();
      if (e.doorStage == 0) {
        if (FlatDistance(me, e.before) < 0.3f) {
          walker_->StopWalking();
          e.doorStage = 1;
          e.stepSince = now;
          return false;
        }
        if (!walker_->HasRoute() || FlatDistance(walker_->CurrentRoute().corners.back(), e.before) > 0.05f) {
          auto route = map_->Plan(walker_->FeetPosition(), e.before);
          if (!route) return fail("no way to the front of " + p.name);
          walker_->Follow(*route);
        }
        Walker::Status s = walker_->Step(true);
        if (s == Walker::Status::Arrived) e.doorStage = 1, e.stepSince = now;
        if (s == Walker::Status::Stuck && ++e.stucks > 3) return fail("stuck before " + p.name);
        return false;
      }
      if (e.doorStage == 1) {
        if (open(p)) {
          if (now - e.stepSince < 0.2) return false;
          Route through;
          through.corners = {me, p.at, e.after};
          through.length = FlatDistance(me, p.at) + FlatDistance(p.at, e.after);
          walker_->Follow(through);
          e.doorStage = 2;
          return false;
        }
        if (!passable(p)) return fail("the way is shut at " + p.name);
        if (OpenPassage(e.passage)) {
          Trace("open " + p.name);
          e.stepSince = now + 1.0;
        }
        if (now - e.stepSince > 6.0) return fail("could not open " + p.name);
        return false;
      }
      if (!walker_->HasRoute()) {
        Route through;
        through.corners = {me, p.at, e.after};
        walker_->Follow(through);
      }
      Walker::Status s = walker_->Step();
      if (s == Walker::Status::Arrived) setStep(Errand::Step::Plan);
      if (s == Walker::Status::Stuck) {
        if (++e.stucks > 3) return fail("stuck in " + p.name);
        e.doorStage = open(p) ? 2 : 0;
        walker_->Release();
        // Something the mesh does not know (an open safe's door, a leaf) stands between: a step back
        // and aside, to the left and the right in turn, then through again.
        Vec3 feet = walker_->FeetPosition();
        float h = walker_->Heading() * kDegToRad;
        Vec3 side{std::cos(h), 0, -std::sin(h)};
        if (e.stucks % 2) side = -side;
        Vec3 back{-std::sin(h), 0, -std::cos(h)};
        if (auto aside = map_->OnMesh(feet + (side + back * 0.5f) * 0.6f, 0.3f)) {
          Route step;
          step.corners = {feet, *aside};
          step.length = FlatDistance(feet, *aside);
          walker_->Follow(step);
          setStep(Errand::Step::Aside);
        }
      }
      return false;
    }
    case Errand::Step::Passage: {
      const Passage& p = map_->Passages()[e.passage];
      if (open(p)) {
        // Let a sliding shelf or a swinging leaf finish before walking through.
        if (now - e.stepSince < (p.kind == Passage::Kind::SecretShelf ? 2.5 : 0.3)) return false;
        setStep(Errand::Step::Plan);
        return false;
      }
      if (p.kind == Passage::Kind::SecretShelf && FlatDistance(walker_->PlayerPosition(), CentreOf(p.target)) > 1.4f) {
        // The button is on the wall beside the shelf: go and stand before it.
        auto spot = map_->StandPoint(walker_->FeetPosition(), CentreOf(p.target), 0.5f, 1.0f);
        if (spot)
          if (auto route = map_->Plan(walker_->FeetPosition(), *spot)) {
            if (!walker_->HasRoute()) walker_->Follow(*route);
            if (walker_->Step() != Walker::Status::Walking) walker_->StopWalking();
            return false;
          }
      }
      if (OpenPassage(e.passage)) e.stepSince = now + 1.0;  // wait for it to open
      if (now - e.stepSince > 6.0) return fail("could not open " + p.name);
      return false;
    }
    case Errand::Step::Aim: {
      walker_->StopWalking();
      if (e.glance == 1) {
        // Up at the ceiling (or nothing within reach) clears what the game still holds.
        bool up = walker_->Face(walker_->Heading(), 70.0f, 3.0f) || now - e.stepSince > 1.5;
        if (up && !e.shadowed()) e.glance = 2;
        if (now - e.stepSince > 4.0) e.glance = 2;
        return false;
      }
      if (e.glance == 2) {
        // Just above the target, then onto it in a single frame's turn, so no look on the way down can
        // rest on what lies around it.
        Vec3 eye = walker_->EyePosition();
        Vec3 above = e.look + Vec3{0, 0.25f * std::max(0.5f, (e.look - eye).Length()), 0};
        if (walker_->Aim(above, 2.0f)) e.glance = 0;
        return false;
      }
      Vec3 point = e.alternate == 0 || e.alternate > e.alternates.size() ? e.look : e.alternates[e.alternate - 1];
      bool aimed = walker_->Aim(point, e.alternate == 0 ? 2.5f : 1.0f);
      if (aimed && !(e.ready && e.ready())) {
        // Resting on it without the game seeing it: its middle is hidden, try its corners.
        if (e.aimedSince < 0) e.aimedSince = now;
        if (now - e.aimedSince > 0.4 && !e.alternates.empty()) {
          e.alternate = (e.alternate + 1) % (e.alternates.size() + 1);
          e.aimedSince = -1;
        }
      } else if (!aimed) {
        e.aimedSince = -1;
      }
      if (aimed && e.ready && e.ready()) {
        if (e.shadowed && e.shadowed()) {
          e.glance = 1;
          e.stepSince = now;
          return false;
        }
        setStep(Errand::Step::Press);
        return false;
      }
      if (now - e.stepSince > 3.0) {
        if (std::getenv("NL_AUTOPLAY_DEBUG"))
          if (auto* physics = scene_.Get<PhysicsWorld>()) {
            Vec3 eye = walker_->EyePosition();
            Vec3 dir = (e.look - eye).Normalized();
            auto hit = physics->Raycast(eye, dir, 2.0f, 256);
            std::fprintf(stderr, "      aim at %s from %s (%.2f m): the ray meets %s at %s\n", Place(e.look).c_str(),
                         Place(eye).c_str(), (e.look - eye).Length(), hit ? hit->object->Name().c_str() : "nothing",
                         hit ? Place(hit->point).c_str() : "-");
          }
        // Looking from here does not reach it: try another spot.
        if (++e.tries > 4) return fail("could not target it from " + Place(walker_->PlayerPosition()));
        if (!e.tail.empty()) {
          e.stepSince = now;
          return false;
        }
        e.stand = map_->StandPoint(walker_->FeetPosition(), e.look, e.nearest * (e.tries % 2 ? 0.8f : 1.1f),
                                   e.farthest * (e.tries % 2 ? 0.85f : 1.15f));
        setStep(Errand::Step::Plan);
      }
      return false;
    }
    case Errand::Step::Press: {
      if (!e.aim) walker_->Release();
      if (e.button.empty()) {
        if (errand_.get() == &e) errand_.reset();
        return true;
      }
      if (!e.ready || !e.ready()) {
        if (now - e.stepSince > 2.0) {
          if (++e.tries > 4) return fail("the game did not offer " + e.button);
          setStep(e.aim ? Errand::Step::Aim : Errand::Step::Plan);
        }
        return false;
      }
      if (e.hold) {
        Input* input = scene_.Get<Input>();
        WidgetLocation at = input->LocateWidget(e.button);
        if (!at.position) return false;
        walker_->LiftLook();
        hands_->Down(Hands::kHoldFinger, *at.position);
        holding_ = true;
        Trace("hold " + e.button);
        goal_ = e.what + " (holding)";
        setStep(Errand::Step::Wait);
        return false;
      }
      if (Tap(e.button)) setStep(Errand::Step::Wait);
      return false;
    }
    case Errand::Step::Wait: {
      double limit = e.hold ? 4.0 : 2.5;
      if (now - e.stepSince > limit) {
        if (holding_) hands_->Up(Hands::kHoldFinger), holding_ = false;
        if (++e.tries > 5) return fail("pressing " + e.button + " did nothing");
        setStep(e.aim ? Errand::Step::Aim : Errand::Step::Press);
      }
      return false;
    }
  }
  return false;
}

}  // namespace nl::autoplay
