// Look rotation: finger drags outside the movement pad turn the player's body (yaw) and tilt the camera
// (pitch), by the drag's length in pixels and the stored sensitivity, with a pitch limit and optional
// smoothing. A plain object owned by FirstPersonController, which initialises it at its first frame and
// calls LookRotation once per frame while looking is on. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nl {
class Transform;
}

namespace nl::game {

class Controls;

class MouseLook {
 public:
  // Degrees of turn per pixel of drag per unit of sensitivity are these times kTurnFrameTime: the turn
  // a drag gave in one frame at 60 frames per second, now at every frame rate.
  static constexpr float kYawDegrees = 25.0f;
  static constexpr float kPitchDegrees = 17.5f;
  static constexpr float kTurnFrameTime = 1.0f / 60.0f;
  static constexpr float kDefaultSensitivity = 0.5f;

  float XSensitivity = 2;
  float YSensitivity = 2;
  // Settings the level may override for the player ("m_MouseLook" of FirstPersonController).
  bool clampVerticalRotation = true;
  float MinimumX = -90;  // degrees
  float MaximumX = 90;   // degrees
  bool smooth = false;
  float smoothTime = 5;  // fraction per second towards the target while smoothing

  Ref<Controls> control;
  Quat m_CharacterTargetRot;
  Quat m_CameraTargetRot;
  float yRot = 0, xRot = 0;  // degrees gathered this frame
  Vec3 firstpoint{};         // one drag anchor shared by every finger
  Vec3 secondpoint{};

  // Takes the current local rotations as targets, finds the touch controls on the object tagged
  // "Internal" and loads the stored sensitivity (storing the default first when there is none).
  void Init(Transform& character, Transform& camera);
  // One frame of look input from the touches of this frame.
  void LookRotation(Transform& character, Transform& camera);
  // Sets both axes and stores the value under "orvik_sensitivity".
  void SetSensitivity(float sensitivity);
  float GetSensitivity() const { return XSensitivity; }
  // Makes `rot` the body's target and levels the camera with the body.
  void SetRotation(const Quat& rot);
  // The camera target with its pitch limited to [MinimumX, MaximumX].
  Quat ClampRotationAroundXAxis(Quat q) const;

 private:
  Scene* scene_ = nullptr;
};

}  // namespace nl::game
