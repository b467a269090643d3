/*
 * Drives the player from two clocks that share m_MoveDir, m_Input and enableCamera. The physics
 * step turns pad input into a velocity, moves the capsule by it, then advances the footstep
 * counter and the head bob; the frame update turns the view and notices when the capsule leaves
 * the ground. Start looks up the capsule, audio source, camera and pad, and leaves enableCamera
 * false, so the player stays still until EnableCamera or EnableControls sets it. Hits reported by
 * the capsule reuse the same velocity to push rigid bodies.
 */
#include "game/movement/FirstPersonController.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Camera.h"
#include "game/common/LevelNames.h"
#include "game/movement/Controls.h"
#include "game/movement/MovementFields.h"

namespace nl::game {

// Null when the camera reference is empty, so callers test the result first.
Transform* FirstPersonController::CameraTransform() const {
  Camera* cam = m_Camera.Get();
  return cam ? &cam->GetTransform() : nullptr;
}

void FirstPersonController::Start() {
  Scene& scene = GetScene();
  capsule_ = Object().GetComponent<CharacterController>();
  audio_ = Object().GetComponent<AudioSource>();
  SceneObject* mainCamera = scene.FindWithTag(names::kMainCameraTag);
  m_Camera = mainCamera ? mainCamera->GetComponent<Camera>() : nullptr;
  Transform* cam = CameraTransform();
  // Taken before the bob moves the camera: UpdateCameraPosition returns to this height when the
  // player stops.
  if (cam) m_OriginalCameraPosition = cam->LocalPosition();
  // Comes after the lookup because it switches the camera off through m_Camera; with an empty
  // reference the camera would stay on.
  DisableCamera();
  if (cam) m_HeadBob.Setup(*cam, m_StepInterval);
  m_StepCycle = 0;
  m_NextStep = 0;
  if (cam) {
    camTransformInit = cam->Rotation();
    m_MouseLook.Init(GetTransform(), *cam);
  }
  SceneObject* internal = scene.FindWithTag(names::kInternal);
  control = internal ? internal->GetComponent<Controls>() : nullptr;
}

void FirstPersonController::Update() {
  Transform* cam = CameraTransform();
  // LookRotation rewrites both rotations even without a touch, so it must not run while looking is
  // off.
  if (enableCamera && cam) m_MouseLook.LookRotation(GetTransform(), *cam);
  CharacterController* cc = capsule_.Get();
  bool grounded = cc && cc->IsGrounded();
  // Just stepped off an edge: the fall starts from rest, not from the stick-to-ground speed.
  if (!grounded && m_PreviouslyGrounded) m_MoveDir.y = 0;
  // Stored after the test, so the reset happens once per takeoff; repeating it would wipe out the
  // falling speed gathered since.
  m_PreviouslyGrounded = grounded;
}

// The order matters: GetInput fills m_Input for the direction and the step cycle, and the
// footsteps and bob read the capsule's velocity after it has moved.
void FirstPersonController::FixedUpdate() {
  if (!enableCamera) return;  // a player in the air stays where it is
  CharacterController* cc = capsule_.Get();
  const float dt = GetScene().GetClock().FixedDeltaTime();
  const float speed = GetInput();

  const Transform& body = GetTransform();
  // Not projected onto the ground: slopes and stairs are left to the capsule's slide and step-up.
  Vec3 desired = body.Forward() * m_Input.y + body.Right() * m_Input.x;
  // x and z are replaced in each step, while y carries over so that falling speed can build up.
  // With m_Input at length 0.5, the default walk of 2.2 gives 1.1 m/s.
  m_MoveDir.x = desired.x * speed;
  m_MoveDir.z = desired.z * speed;

  if (cc && cc->IsGrounded()) {
    m_MoveDir.y = -m_StickToGroundForce;
  } else {
    const PhysicsWorld* world = GetScene().Get<PhysicsWorld>();
    Vec3 gravity = world ? world->Gravity() : Vec3{0, -9.81f, 0};
    // dt turns acceleration into speed here, and speed into distance in the Move below. With the
    // default multiplier, gravity of 9.81 and a 0.02 s step, this adds 9.81 * 2 * 0.02 = 0.39 m/s
    // downwards.
    m_MoveDir += gravity * (m_GravityMultiplier * dt);
  }
  // The flags are stored once Move returns, so a hit handled during the move still sees those of
  // the previous one.
  if (cc) m_CollisionFlags = cc->Move(m_MoveDir * dt);

  ProgressStepCycle(speed);
  UpdateCameraPosition(speed);
}

// The returned speed is the full walking or running one even with the stick at rest; the stick's
// deflection acts through m_Input.
float FirstPersonController::GetInput() {
  Controls* pad = control.Get();
  Vec2 in = pad ? pad->GetInput() : Vec2{};
  if (!movementEnabled) in = {};
  // Tested after movementEnabled has cleared the input, so switching movement off resets the pad
  // too.
  if (in.x == 0 && in.y == 0 && pad) pad->ResetControllerLeft();
  const float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
  m_Input = in;
  // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71), while (0.3, 0.4) keeps
  // its length of 0.5.
  if (m_Input.x * m_Input.x + m_Input.y * m_Input.y > 1) m_Input = m_Input.Normalized();
  return speed;
}

// Measured and nominal speed are added, so walking at 2.2 m/s gains 4.4 per second and passes the
// default interval of 2.2 about every half second. Running at 4 m/s gains 4 + 4 * 0.7 = 6.8, a
// step about every 0.32 s.
void FirstPersonController::ProgressStepCycle(float speed) {
  CharacterController* cc = capsule_.Get();
  Vec3 velocity = cc ? cc->Velocity() : Vec3{};
  const float stride = m_IsWalking ? 1.0f : m_RunstepLenghten;
  if (velocity.SqrLength() > 0 && (m_Input.x != 0 || m_Input.y != 0))
    m_StepCycle += (velocity.Length() + speed * stride) * GetScene().GetClock().FixedDeltaTime();
  if (!(m_StepCycle > m_NextStep)) return;
  // Moves on even when the sound is off, so switching playFootStep back on releases no backlog of
  // steps.
  m_NextStep = m_StepCycle + m_StepInterval;
  if (playFootStep) PlayFootStepAudio();
}

void FirstPersonController::PlayFootStepAudio() {
  CharacterController* cc = capsule_.Get();
  AudioSource* source = audio_.Get();
  if (!cc || !cc->IsGrounded() || !source || m_FootstepSounds.empty()) return;
  const int count = static_cast<int>(m_FootstepSounds.size());
  // Slot 0 holds the clip that played last, so the same step never sounds twice in a row.
  int n = 0;
  // With four clips the pick is 1 to 3; if 2 is played, the swap below puts it in slot 0 and the
  // former slot 0 clip becomes eligible again. A single clip leaves n at 0 and repeats.
  if (count > 1) {
    n = GetScene().GetRandom().RangeTruncated(1.0f, static_cast<float>(count));
    n = std::clamp(n, 1, count - 1);  // the closed range can give `count` itself, once in 2^32
  }
  source->SetClip(m_FootstepSounds[static_cast<size_t>(n)]);
  source->PlayOneShot(source->Clip());
  std::swap(m_FootstepSounds[static_cast<size_t>(n)], m_FootstepSounds[0]);
}

void FirstPersonController::UpdateCameraPosition(float speed) {
  if (!m_UseHeadBob) return;  // a height set for crouching or lying stays
  Transform* cam = CameraTransform();
  if (!cam) return;
  CharacterController* cc = capsule_.Get();
  Vec3 velocity = cc ? cc->Velocity() : Vec3{};
  const float stride = m_IsWalking ? 1.0f : m_RunstepLenghten;
  if (velocity.SqrLength() > 0 && cc && cc->IsGrounded()) {
    cam->SetLocalPosition(
        m_HeadBob.DoHeadBob(velocity.Length() + speed * stride, GetScene().GetClock().FixedDeltaTime()));
  } else {
    Vec3 p = cam->LocalPosition();
    // Restores the height alone; x and z keep their last values.
    p.y = m_OriginalCameraPosition.y;
    cam->SetLocalPosition(p);
  }
}

void FirstPersonController::OnControllerColliderHit(const ControllerColliderHit& hit) {
  // Standing on something never pushes it; only a move after one that also touched a side (or was
  // airborne) does.
  if (m_CollisionFlags == kCollisionBelow) return;
  Rigidbody* body = hit.rigidbody;
  // A kinematic body does not respond to forces.
  if (!body || body->isKinematic) return;
  // The push is the velocity this step moves the capsule at. The capsule's measured velocity would be
  // zero here: leaning on the box it stops at its skin every move, so nothing would ever be pushed.
  // The stick-to-ground pull is left out; it only keeps the capsule on the floor.
  Vec3 v = m_MoveDir;
  CharacterController* cc = capsule_.Get();
  if (cc && cc->IsGrounded() && v.y < 0) v.y = 0;
  // The impulse is a tenth of the velocity: 2.2 m/s gives 0.22, so a heavier body gains less speed
  // from it.
  body->AddForceAtPosition(v * 0.1f, hit.point, ForceMode::Impulse);
}

// Leaves the bloom and the audio listener, which DisableCamera also switches off, as they are.
void FirstPersonController::EnableCamera() {
  if (Camera* cam = m_Camera.Get()) cam->SetEnabled(true);
  enableCamera = true;
}

void FirstPersonController::DisableCamera() {
  if (Camera* cam = m_Camera.Get()) cam->SetEnabled(false);
  enableCamera = false;
  if (SceneObject* main = GetScene().FindWithTag(names::kMainCameraTag)) {
    if (BloomEffect* bloom = main->GetComponent<BloomEffect>()) bloom->SetEnabled(false);
    if (AudioListener* ear = main->GetComponent<AudioListener>()) ear->SetEnabled(false);
  }
}

// With m_UseHeadBob on, the next active physics step replaces this height.
void FirstPersonController::SetCamPositionHeight(float camHeight) {
  if (Transform* cam = CameraTransform()) {
    Vec3 p = cam->LocalPosition();
    p.y = camHeight;
    cam->SetLocalPosition(p);
  }
}

// The look targets must change along with the transforms, or the next LookRotation would write the
// old view back.
void FirstPersonController::SetRotation(const Quat& rot) {
  GetTransform().SetRotation(rot);
  if (Transform* cam = CameraTransform()) cam->SetRotation(Quat::Identity());
  m_MouseLook.SetRotation(rot);
}

// Init runs after the camera is turned back so that its targets match the restored view. It also
// reloads the stored sensitivity; the body keeps its heading.
void FirstPersonController::ResetCamera() {
  Transform* cam = CameraTransform();
  if (!cam) return;
  cam->SetRotation(camTransformInit);
  m_MouseLook.Init(GetTransform(), *cam);
}

// The settings and operations repeat the list in RegisterMovementComponents, so a change to one
// belongs in both; the run-time state appears here alone.
void FirstPersonController::Describe(ClassBuilder<FirstPersonController>& b) {
  b.Field("m_IsWalking", &FirstPersonController::m_IsWalking);
  b.Field("m_WalkSpeed", &FirstPersonController::m_WalkSpeed);
  b.Field("m_RunSpeed", &FirstPersonController::m_RunSpeed);
  b.Field("m_RunstepLenghten", &FirstPersonController::m_RunstepLenghten);
  b.Field("m_StickToGroundForce", &FirstPersonController::m_StickToGroundForce);
  b.Field("m_GravityMultiplier", &FirstPersonController::m_GravityMultiplier);
  b.Field("m_MouseLook", &FirstPersonController::m_MouseLook);
  b.Field("m_UseHeadBob", &FirstPersonController::m_UseHeadBob);
  b.Field("m_HeadBob", &FirstPersonController::m_HeadBob);
  b.Field("m_StepInterval", &FirstPersonController::m_StepInterval);
  b.Field("m_FootstepSounds", &FirstPersonController::m_FootstepSounds);
  b.Field("playFootStep", &FirstPersonController::playFootStep);
  b.Field("movementEnabled", &FirstPersonController::movementEnabled);
  b.Operation("EnableCamera", &FirstPersonController::EnableCamera);
  b.Operation("DisableCamera", &FirstPersonController::DisableCamera);
  b.Operation("EnableControls", &FirstPersonController::EnableControls);
  b.Operation("DisableControls", &FirstPersonController::DisableControls);
  b.Operation("EnableMovement", &FirstPersonController::EnableMovement);
  b.Operation("DisableMovement", &FirstPersonController::DisableMovement);
  b.Operation("SetCamPositionHeight", &FirstPersonController::SetCamPositionHeight);
  b.Operation("PlayFootStepSound", &FirstPersonController::PlayFootStepSound);
  b.Operation("SetSensitivity", &FirstPersonController::SetSensitivity);
  b.Operation("ResetCamera", &FirstPersonController::ResetCamera);
  // Run-time state, shown by the scene dump.
  b.Field("m_Camera", &FirstPersonController::m_Camera)
      .Field("m_Input", &FirstPersonController::m_Input)
      .Field("m_MoveDir", &FirstPersonController::m_MoveDir)
      .Field("m_CollisionFlags", &FirstPersonController::m_CollisionFlags)
      .Field("m_PreviouslyGrounded", &FirstPersonController::m_PreviouslyGrounded)
      .Field("m_OriginalCameraPosition", &FirstPersonController::m_OriginalCameraPosition)
      .Field("m_StepCycle", &FirstPersonController::m_StepCycle)
      .Field("m_NextStep", &FirstPersonController::m_NextStep)
      .Field("control", &FirstPersonController::control)
      .Field("enableCamera", &FirstPersonController::enableCamera)
      .Field("camTransformInit", &FirstPersonController::camTransformInit);
}

}  // namespace nl::game
