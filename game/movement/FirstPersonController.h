// The first-person controller: walks the player's character capsule from the movement pad once per
// physics step, with gravity, footsteps and a head bob, and turns the view from look drags once per
// frame (MouseLook). A component on the object tagged "Player", beside the capsule and an audio source;
// its camera is the one on the object tagged "MainCamera". The run controller and the hiding actions
// switch the camera, looking with the physics step, and walking on and off, and change the walking
// speed and the camera height for crouching and lying down. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/ClipName.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/movement/HeadBob.h"
#include "game/movement/MouseLook.h"

namespace nl {
class AudioSource;
class Camera;
class CharacterController;
}  // namespace nl

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class Controls;

class FirstPersonController : public ComponentOf<FirstPersonController> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<FirstPersonController>& b);

  // Level settings.
  bool m_IsWalking = true;             // walking speed and step length (true) or running ones
  float m_WalkSpeed = 2.2f;            // metres per second
  float m_RunSpeed = 4.0f;             // metres per second
  float m_RunstepLenghten = 0.7f;      // step-length factor while running (1 while walking)
  float m_StickToGroundForce = 10.0f;  // metres per second downwards while grounded
  float m_GravityMultiplier = 2.0f;    // on the world's gravity while airborne
  MouseLook m_MouseLook;
  bool m_UseHeadBob = true;
  HeadBob m_HeadBob;
  float m_StepInterval = 2.2f;  // step-cycle distance between footsteps; the head-bob period
  std::vector<ClipName> m_FootstepSounds;  // at least two

  // State.
  Ref<Camera> m_Camera;
  Vec2 m_Input{};
  Vec3 m_MoveDir{};  // metres per second
  uint32_t m_CollisionFlags = 0;
  bool m_PreviouslyGrounded = false;
  Vec3 m_OriginalCameraPosition{};
  float m_StepCycle = 0;
  float m_NextStep = 0;
  Ref<Controls> control;
  bool playFootStep = true;
  bool enableCamera = true;  // looking and the whole physics step
  bool movementEnabled = true;
  Quat camTransformInit;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;

  void EnableCamera();
  void DisableCamera();
  void EnableControls() { enableCamera = true; }
  void DisableControls() { enableCamera = false; }
  void EnableMovement() { movementEnabled = true; }
  void DisableMovement() { movementEnabled = false; }
  void SetCamPositionHeight(float camHeight);
  // Faces the body to `rot` with the camera level with it.
  void SetRotation(const Quat& rot);
  void PlayFootStepSound(bool playState) { playFootStep = playState; }
  void SetSensitivity(float sens) { m_MouseLook.SetSensitivity(sens); }
  float GetSensitivity() const { return m_MouseLook.GetSensitivity(); }
  void ResetCamera();

 private:
  float GetInput();  // reads the pad into m_Input, returns the speed
  void ProgressStepCycle(float speed);
  void PlayFootStepAudio();
  void UpdateCameraPosition(float speed);
  Transform* CameraTransform() const;

  Ref<CharacterController> capsule_;
  Ref<AudioSource> audio_;
};

}  // namespace nl::game
