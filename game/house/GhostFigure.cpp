/*
 * Gives the ghost its visible body and its sounds, reading the state of EnemyManager each frame
 * without changing it. LateUpdate first shows or hides the figure, then measures the ghost's
 * movement in Follow, decides on the reach of a catch and last handles the sounds, so Footsteps
 * works with the speed of the same frame. `live` gates the sting, the steps and the presence loop.
 * While `reaching` is set the figure leaves the ghost's pose and Follow leaves the animator alone,
 * until EndReach puts the figure back.
 */
#include "game/house/GhostFigure.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/captions/SoundCaptions.h"
#include "game/common/LevelNames.h"
#include "game/house/EnemyManager.h"
#include "game/run/PlayerManager.h"

namespace nl::game {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;
// How long the face stays in front of the camera in a catch (the camera's capture falls away after).
constexpr float kHoldSeconds = 1.05f;
// A catch happens within the catching distance; a failure farther off (a trap) is not the ghost's.
constexpr float kCatchSlack = 0.6f;
// Below this the presence loop is too faint to caption.
constexpr float kAudiblePresence = 0.05f;

// Yaw is 0 along +z and 90 along +x.
float YawOf(const Vec3& forward) { return std::atan2(forward.x, forward.z) * kDegrees; }

// Yaw jumps at the half circle: from 179 to -179 the plain difference is -358, which wraps to the
// 2 degrees really turned.
float WrapDegrees(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

float Smooth(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

}  // namespace

void GhostFigure::Start() { Bind(); }

void GhostFigure::Bind() {
  bound_ = true;
  SceneObject& self = Object();
  enemy_ = self.GetComponent<EnemyManager>();
  figure_ = self.FindChild("Figura");
  animator_ = figure_ ? figure_->GetComponent<Animator>() : nullptr;
  if (SceneObject* p = self.FindChild("EnemyPresence")) presence_ = p->GetComponent<AudioSource>();
  if (SceneObject* s = self.FindChild("EnemySting")) sting_ = s->GetComponent<AudioSource>();
  if (SceneObject* s = self.FindChild("EnemySteps")) steps_ = s->GetComponent<AudioSource>();
  if (SceneObject* p = GetScene().FindWithTag(names::kPlayerTag)) player_ = p->GetComponent<PlayerManager>();
  // Without a starting pose the first Follow would measure from the origin: 5 m in a sixtieth of a
  // second would read as 300 m/s.
  lastPos_ = GetTransform().Position();
  lastYaw_ = YawOf(GetTransform().Forward());
}

float GhostFigure::PresenceVolumeAt(float distance) const {
  // A range without width would divide by zero, so it becomes a hard edge. Otherwise the volume is
  // full up to `presenceNear`, zero from `presenceFar` on, and halfway between them 0.5 * 0.5, a
  // quarter of `presenceVolume`.
  if (presenceFar <= presenceNear) return distance <= presenceNear ? presenceVolume : 0;
  const float s = Clamp01((presenceFar - distance) / (presenceFar - presenceNear));
  return presenceVolume * s * s;  // closing in grows louder ever faster
}

void GhostFigure::LateUpdate() {
  if (!bound_) Bind();
  const float dt = GetScene().GetClock().DeltaTime();

  // the ghost's own renderer is what the game switches when it hides or shows the ghost
  const MeshRenderer* own = Object().GetComponent<MeshRenderer>();
  shown = own && own->Enabled();
  if (figure_ && figure_->ActiveInHierarchy() != shown) figure_->SetActive(shown);

  Follow(dt);

  const bool gameOver = player_ && player_->isGameOver;
  const bool live = shown && enemy_ && !enemy_->isGameOover && player_ && !gameOver && player_->TimerRunning();
  // Tested only in the frame the game over appears, so a reach cannot start later. With the
  // default 1.3 m the limit is 1.9 m between the two positions.
  if (gameOver && !wasGameOver_ && shown && enemy_ && enemy_->isGameOover && player_) {
    const float d = Distance(GetTransform().Position(), player_->GetTransform().Position());
    if (d <= enemy_->distanceGameOver + kCatchSlack) {
      reaching = true;
      reachTime = 0;
      if (animator_) animator_->SetBool("Reach", true);
    }
  }
  wasGameOver_ = gameOver;
  if (reaching) {
    if (!gameOver) EndReach();
    else Reach(dt);
  }

  const bool chase = enemy_ && enemy_->isChasing;
  // Sounds only when the chase flag goes up. `chasing` is updated below even when not live, so a
  // chase that began out of play does not sting later.
  if (chase && !chasing && live && sting_) {
    sting_->Play();
    SoundCaptions::AnnounceClip(GetScene(), sounds::kGhostSting, GetTransform().Position(), sting_);
  }
  chasing = chase;
  Footsteps(dt, live);

  if (presence_) {
    if (live) {
      const SceneObject* ear = GetScene().FindWithTag(names::kMainCameraTag);
      const Vec3 at = presence_->Object().GetTransform().Position();
      // Without a main camera the distance is 0.
      const Vec3 earPos = ear ? ear->GetTransform().Position() : at;
      presence_->volume = PresenceVolumeAt(Distance(at, earPos));
      if (!presence_->IsPlaying()) presence_->Play();
      if (presence_->volume >= kAudiblePresence)
        SoundCaptions::Announce(GetScene(), sounds::kGhostPresence, at, 0.0f);
    } else if (presence_->IsPlaying()) {
      presence_->Stop();
    }
  }
}

// A step each `stepLength` metres walked while the figure is out in a run.
void GhostFigure::Footsteps(float dt, bool live) {
  if (!live || speed <= walkSpeed) {
    stepTravel = 0;
    return;
  }
  // Any surplus over `stepLength` is dropped, so a frame gives one step at most. If `stepLength`
  // were 0.7, a speed of 1.4 would give a step about every half second; standing still clears the
  // distance gathered so far.
  stepTravel += speed * dt;
  if (stepTravel < stepLength) return;
  stepTravel = 0;
  if (!steps_) return;
  steps_->PlayOneShot(steps_->Clip());
  SoundCaptions::Announce(GetScene(), sounds::kGhostSteps, GetTransform().Position(), 0.0f);
}

void GhostFigure::Follow(float dt) {
  const Vec3 pos = GetTransform().Position();
  const float yaw = YawOf(GetTransform().Forward());
  // A frame without time would divide by zero, so the last speed and turn rate stay. Height is
  // left out of the speed.
  if (dt > 0) {
    const Vec3 step = pos - lastPos_;
    speed = std::sqrt(step.x * step.x + step.z * step.z) / dt;
    yawRate = std::fabs(WrapDegrees(yaw - lastYaw_)) / dt;
  }
  lastPos_ = pos;
  lastYaw_ = yaw;
  if (!animator_ || reaching) return;
  const bool walking = speed > walkSpeed;
  animator_->SetBool("Walk", walking);
  animator_->SetBool("Turn", !walking && yawRate > turnRate);
  animator_->speed = walking ? Clamp(speed / walkCadenceSpeed, 0.5f, 2.0f) : 1.0f;
}

// The figure leaves its place and comes at the camera until the face fills the view, and keeps it
// there while the camera flinches; then the camera falls away beneath it.
void GhostFigure::Reach(float dt) {
  reachTime += dt;
  if (!figure_ || reachTime > kHoldSeconds) return;
  const SceneObject* camera = GetScene().FindWithTag(names::kMainCameraTag);
  const SceneObject* head = figure_->FindChild("Kunas/Galva");
  if (!camera || !head) return;
  Transform& t = figure_->GetTransform();
  const Vec3 eye = camera->GetTransform().Position();
  Vec3 forward = camera->GetTransform().Forward();
  forward.y = 0;
  // A camera looking straight up or down has no level heading, and normalizing the zero vector
  // would give no direction.
  if (forward.SqrLength() < 1e-6f) forward = Vec3::Forward();
  forward = forward.Normalized();
  t.SetRotation(Quat::FromEuler(0, YawOf(forward * -1.0f), 0));
  // Measured after the rotation, because turning the figure moves the head. Taking this offset off
  // the target puts the head, not the feet, at `faceDistance` before the camera.
  const Vec3 headOffset = head->GetTransform().Position() - t.Position();
  const Vec3 target = eye + forward * faceDistance - headOffset;
  // Starts from the ghost's position, not the figure's, which this method moves; otherwise each
  // frame would ease on from the last result.
  const Vec3 from = GetTransform().Position();
  t.SetPosition(Lerp(from, target, Smooth(reachTime / reachSeconds)));
}

void GhostFigure::EndReach() {
  reaching = false;
  reachTime = 0;
  if (figure_) {
    // The figure hangs below the ghost, so a zero local pose returns it to the ghost's place; the
    // level must therefore keep its rest pose at zero.
    figure_->GetTransform().SetLocalPosition({0, 0, 0});
    figure_->GetTransform().SetLocalRotation(Quat{});
  }
  if (animator_) animator_->Rebind();
}

// The found references and the pose of the last frame are left out, as Bind and Follow fill them
// again.
void GhostFigure::Describe(ClassBuilder<GhostFigure>& b) {
  b.Field("walkSpeed", &GhostFigure::walkSpeed)
      .Field("walkCadenceSpeed", &GhostFigure::walkCadenceSpeed)
      .Field("turnRate", &GhostFigure::turnRate)
      .Field("presenceVolume", &GhostFigure::presenceVolume)
      .Field("presenceNear", &GhostFigure::presenceNear)
      .Field("presenceFar", &GhostFigure::presenceFar)
      .Field("faceDistance", &GhostFigure::faceDistance)
      .Field("reachSeconds", &GhostFigure::reachSeconds)
      .Field("speed", &GhostFigure::speed)
      .Field("yawRate", &GhostFigure::yawRate)
      .Field("shown", &GhostFigure::shown)
      .Field("chasing", &GhostFigure::chasing)
      .Field("reaching", &GhostFigure::reaching)
      .Field("reachTime", &GhostFigure::reachTime)
      .Field("stepLength", &GhostFigure::stepLength)
      .Field("stepTravel", &GhostFigure::stepTravel);
}

}  // namespace nl::game
