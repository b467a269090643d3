#include "game/autoplay/Walker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Hands.h"
#include "game/movement/Controls.h"
#include "game/movement/FirstPersonController.h"

namespace nl::autoplay {

namespace {

constexpr float kMaxTurnPerFrame = 20.0f;  // degrees: fast, but a watcher can follow it
constexpr float kLookReach = 220.0f;       // pixels a look finger drags before it grips anew
constexpr float kCornerRadius = 0.35f;     // metres: a corner counts as passed this close
constexpr float kStuckSeconds = 2.5f;
constexpr float kStuckDistance = 0.3f;

SceneObject* PlayerObject(Scene& s) { return s.FindWithTag("Player"); }
SceneObject* CameraObject(Scene& s) { return s.FindWithTag("MainCamera"); }
game::Controls* PadControls(Scene& s) {
  SceneObject* o = s.Find("Internal");
  return o ? o->GetComponent<game::Controls>() : nullptr;
}

float HeadingOf(const Vec3& d) { return std::atan2(d.x, d.z) * kRadToDeg; }

}  // namespace

float AngleDelta(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

Walker::Walker(Scene& scene, Hands& hands) : scene_(scene), hands_(hands), lookFinger_(Hands::kLookFingerA) {}

Vec3 Walker::PlayerPosition() const {
  SceneObject* p = PlayerObject(scene_);
  return p ? p->GetTransform().Position() : Vec3{};
}

Vec3 Walker::EyePosition() const {
  SceneObject* c = CameraObject(scene_);
  return c ? c->GetTransform().Position() : PlayerPosition();
}

float Walker::Heading() const {
  SceneObject* p = PlayerObject(scene_);
  return p ? HeadingOf(p->GetTransform().Forward()) : 0.0f;
}

float Walker::Pitch() const {
  SceneObject* c = CameraObject(scene_);
  if (!c) return 0;
  Vec3 f = c->GetTransform().Forward();
  return std::atan2(f.y, std::hypot(f.x, f.z)) * kRadToDeg;
}

void Walker::Follow(const Route& route) {
  route_ = route;
  active_ = true;
  next_ = route_.corners.size() > 1 ? 1 : 0;
  progressAt_ = PlayerPosition();
  progressTime_ = scene_.GetClock().Now();
}

float Walker::Remaining() const {
  if (!active_ || next_ >= route_.corners.size()) return 0;
  float d = FlatDistance(PlayerPosition(), route_.corners[next_]);
  for (size_t i = next_; i + 1 < route_.corners.size(); ++i) d += (route_.corners[i + 1] - route_.corners[i]).Length();
  return d;
}

Walker::Status Walker::Step(bool slow) {
  if (!active_) return Status::Arrived;
  Vec3 pos = PlayerPosition();
  const auto& c = route_.corners;
  while (next_ < c.size()) {
    bool last = next_ + 1 == c.size();
    float reach = last ? 0.25f : kCornerRadius;
    if (FlatDistance(pos, c[next_]) > reach) {
      // A corner already behind the player (it cut inside the bend) counts as passed too, but never one
      // where the way turns onto or off a stair: that one must be reached.
      if (last || next_ == 0) break;
      Vec3 ahead = c[next_ + 1] - c[next_];
      Vec3 rel = pos - c[next_];
      bool level = std::fabs(ahead.y) < 0.25f && std::fabs(c[next_].y - c[next_ - 1].y) < 0.25f;
      // Still up on a stair above the corner (coming down its last steps off the middle line) is not past
      // it, however close it looks from above: the way on may lead back under the stair.
      bool atItsHeight = std::fabs(pos.y - 0.8f - c[next_].y) < 0.3f;
      if (!level || !atItsHeight || ahead.x * rel.x + ahead.z * rel.z <= 0 || FlatDistance(pos, c[next_]) > 0.7f)
        break;
      // Inside the bend means on the next leg already: one that starts beside a stair's foot must not be
      // cut across the stair.
      const Vec3 flatAhead{ahead.x, 0, ahead.z};
      const float along = (rel.x * flatAhead.x + rel.z * flatAhead.z) / std::max(flatAhead.Length(), 1e-4f);
      const float off = std::sqrt(std::max(rel.x * rel.x + rel.z * rel.z - along * along, 0.0f));
      if (off > 0.45f) break;
    }
    ++next_;
  }
  if (next_ >= c.size()) {
    StopWalking();
    active_ = false;
    return Status::Arrived;
  }
  double now = scene_.GetClock().Now();
  if (FlatDistance(pos, progressAt_) > kStuckDistance || std::fabs(pos.y - progressAt_.y) > 0.3f) {
    progressAt_ = pos;
    progressTime_ = now;
  } else if (now - progressTime_ > kStuckSeconds) {
    StopWalking();
    active_ = false;
    return Status::Stuck;
  }
  Vec3 to = c[next_] - pos;
  float err = AngleDelta(Heading(), HeadingOf(to));
  Turn(Clamp(err, -kMaxTurnPerFrame, kMaxTurnPerFrame), Clamp(AngleDelta(Pitch(), -5.0f), -4.0f, 4.0f));
  if (std::fabs(err) > 40.0f) {
    StopWalking();  // turn on the spot first, or the player brushes the door frame
    progressTime_ = now;
  } else {
    float left = Remaining();
    float pace = slow ? 0.45f : (left < 0.8f || std::fabs(err) > 20.0f ? 0.6f : 1.0f);
    PadForward(pace);
  }
  return Status::Walking;
}

void Walker::StopWalking() { hands_.Up(Hands::kPadFinger); }

void Walker::PadForward(float speed) {
  game::Controls* pad = PadControls(scene_);
  if (!pad || pad->controllerWidth <= 0) return;
  float cx = pad->controllerCenter.x, cy = pad->controllerCenter.y;
  float r = pad->controllerWidth * 0.5f;
  float top = pad->arrowUpHeightMax - 2.0f;
  // Forward reads (y - cy) / r + 0.25 and jumps to full pace above 0.65.
  float y = speed >= 1.0f ? cy + 0.5f * r : cy + (Clamp(speed, 0.25f, 0.64f) - 0.25f) * r;
  hands_.Move(Hands::kPadFinger, {cx, std::min(y, top)});
}

Vec2 Walker::LookAnchor() {
  if (anchor_) return *anchor_;
  Vec2 screen{1280, 720};
  UiSystem* ui = scene_.Get<UiSystem>();
  if (ui) screen = ui->ScreenSize();
  game::Controls* pad = PadControls(scene_);
  // The right half, clear of the pad, of every button and of the banner: a drag there only turns.
  Vec2 best{screen.x * 0.62f, screen.y * 0.55f};
  for (float fy : {0.55f, 0.62f, 0.48f, 0.7f, 0.4f}) {
    for (float fx : {0.62f, 0.55f, 0.7f, 0.5f, 0.45f}) {
      Vec2 p{screen.x * fx, screen.y * fy};
      if (pad && pad->InPadMargin(p, kLookReach)) continue;
      if (pad && pad->BannerContains(p)) continue;
      if (ui && ui->HitTest(p)) continue;
      anchor_ = p;
      return p;
    }
  }
  anchor_ = best;
  return best;
}

void Walker::Turn(float yawDeg, float pitchDeg) {
  SceneObject* player = PlayerObject(scene_);
  auto* fpc = player ? player->GetComponent<game::FirstPersonController>() : nullptr;
  float sens = fpc ? fpc->GetSensitivity() : 0.5f;
  float dt = scene_.GetClock().DeltaTime();
  if (sens <= 1e-4f || dt <= 1e-6f) return;
  float px = yawDeg / (dt * sens * 25.0f);
  float py = pitchDeg / (dt * sens * 17.5f);
  px = Clamp(px, -kLookReach * 0.8f, kLookReach * 0.8f);
  py = Clamp(py, -kLookReach * 0.8f, kLookReach * 0.8f);
  if (std::fabs(px) < 0.5f && std::fabs(py) < 0.5f) return;
  Vec2 anchor = LookAnchor();
  if (!hands_.IsDown(lookFinger_)) {
    hands_.Down(lookFinger_, anchor);  // the drag starts here; it turns from the next frame
    return;
  }
  Vec2 p = hands_.PositionOf(lookFinger_) + Vec2{px, py};
  if ((p - anchor).Length() > kLookReach) {
    // Grip anew at the anchor with the other finger: this frame's turn is lost, as with a real thumb.
    hands_.Up(lookFinger_);
    lookFinger_ = lookFinger_ == Hands::kLookFingerA ? Hands::kLookFingerB : Hands::kLookFingerA;
    hands_.Down(lookFinger_, anchor);
    return;
  }
  hands_.Move(lookFinger_, p);
}

bool Walker::Aim(const Vec3& point, float toleranceDeg) {
  Vec3 d = point - EyePosition();
  float wantYaw = HeadingOf(d);
  float wantPitch = std::atan2(d.y, std::hypot(d.x, d.z)) * kRadToDeg;
  float ey = AngleDelta(Heading(), wantYaw);
  float ep = AngleDelta(Pitch(), wantPitch);
  if (std::fabs(ey) <= toleranceDeg && std::fabs(ep) <= toleranceDeg) return true;
  Turn(Clamp(ey, -kMaxTurnPerFrame, kMaxTurnPerFrame), Clamp(ep, -kMaxTurnPerFrame, kMaxTurnPerFrame));
  return false;
}

bool Walker::Face(float headingDeg, float pitchDeg, float toleranceDeg) {
  float ey = AngleDelta(Heading(), headingDeg);
  float ep = AngleDelta(Pitch(), pitchDeg);
  if (std::fabs(ey) <= toleranceDeg && std::fabs(ep) <= toleranceDeg) return true;
  Turn(Clamp(ey, -kMaxTurnPerFrame, kMaxTurnPerFrame), Clamp(ep, -kMaxTurnPerFrame, kMaxTurnPerFrame));
  return false;
}

void Walker::LiftLook() {
  hands_.Up(Hands::kLookFingerA);
  hands_.Up(Hands::kLookFingerB);
}

void Walker::Release() {
  StopWalking();
  LiftLook();
  active_ = false;
}

}  // namespace nl::autoplay
