/*
 * Holds the tables of level settings for the look and head-bob helpers, and registers the movement
 * components under their names. The FieldTraits specialisations in MovementFields.h fetch the
 * tables when an m_MouseLook or m_HeadBob value is read or written. Registration pairs a string
 * name with a member pointer for each exposed field and operation, so data refers to members by
 * those strings.
 */
#include "game/movement/MovementComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/movement/CameraMenu.h"
#include "game/movement/Controls.h"
#include "game/movement/FirstPersonController.h"
#include "game/movement/MovementFields.h"

namespace nl::game {

namespace detail {

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// sensitivities are left out because MouseLook::Init loads them from the stored preferences; a
// level that names XSensitivity here is rejected as having an unknown setting.
const std::vector<Setting<MouseLook>>& MouseLookSettings() {
  static const std::vector<Setting<MouseLook>> s = {
      MakeSetting("clampVerticalRotation", &MouseLook::clampVerticalRotation),
      MakeSetting("MinimumX", &MouseLook::MinimumX),
      MakeSetting("MaximumX", &MouseLook::MaximumX),
      MakeSetting("smooth", &MouseLook::smooth),
      MakeSetting("smoothTime", &MouseLook::smoothTime),
  };
  return s;
}

// The step interval is not a bob setting: it reaches the helper through Setup, from the
// controller's m_StepInterval. bobCurve is read through the BobCurve specialisation of
// FieldTraits, which can refuse its keys.
const std::vector<Setting<HeadBob>>& HeadBobSettings() {
  static const std::vector<Setting<HeadBob>> s = {
      MakeSetting("horizontalBobRange", &HeadBob::horizontalBobRange),
      MakeSetting("verticalBobRange", &HeadBob::verticalBobRange),
      MakeSetting("bobCurve", &HeadBob::bobCurve),
      MakeSetting("verticalToHorizontalRatio", &HeadBob::verticalToHorizontalRatio),
  };
  return s;
}

}  // namespace detail

// The strings are the names data uses, so a C++ member can be renamed freely while its string must
// stay.
void RegisterMovementComponents(ComponentRegistry& reg) {
  reg.Register<Controls>("Controls", [](ClassBuilder<Controls>& b) {
    b.Field("controlsActive", &Controls::controlsActive);
    b.Field("controlPosOffset", &Controls::controlPosOffset);
    b.Field("ImageCtrL", &Controls::ImageCtrL);
    b.Field("bannerRect", &Controls::bannerRect);
    b.Field("scaleFactorCanvas", &Controls::scaleFactorCanvas);
    b.Operation("EnableControls", &Controls::EnableControls);
    b.Operation("DisableControls", &Controls::DisableControls);
    b.Operation("ResetControllerLeft", &Controls::ResetControllerLeft);
  });

  reg.Register<FirstPersonController>("FirstPersonController", [](ClassBuilder<FirstPersonController>& b) {
    b.Field("m_IsWalking", &FirstPersonController::m_IsWalking);
    b.Field("m_WalkSpeed", &FirstPersonController::m_WalkSpeed);
    b.Field("m_RunSpeed", &FirstPersonController::m_RunSpeed);
    b.Field("m_RunstepLenghten", &FirstPersonController::m_RunstepLenghten);
    b.Field("m_StickToGroundForce", &FirstPersonController::m_StickToGroundForce);
    b.Field("m_GravityMultiplier", &FirstPersonController::m_GravityMultiplier);
    // Takes a whole JSON object, checked against MouseLookSettings; m_HeadBob below works the same
    // way with its own table.
    b.Field("m_MouseLook", &FirstPersonController::m_MouseLook);
    b.Field("m_UseHeadBob", &FirstPersonController::m_UseHeadBob);
    b.Field("m_HeadBob", &FirstPersonController::m_HeadBob);
    b.Field("m_StepInterval", &FirstPersonController::m_StepInterval);
    b.Field("m_FootstepSounds", &FirstPersonController::m_FootstepSounds);
    b.Field("playFootStep", &FirstPersonController::playFootStep);
    b.Field("movementEnabled", &FirstPersonController::movementEnabled);
    b.Operation("EnableCamera", &FirstPersonController::EnableCamera);
    b.Operation("DisableCamera", &FirstPersonController::DisableCamera);
    // Shares its name with the operation on Controls but acts on this component's enableCamera,
    // without touching the camera's own enabled state.
    b.Operation("EnableControls", &FirstPersonController::EnableControls);
    b.Operation("DisableControls", &FirstPersonController::DisableControls);
    b.Operation("EnableMovement", &FirstPersonController::EnableMovement);
    b.Operation("DisableMovement", &FirstPersonController::DisableMovement);
    b.Operation("SetCamPositionHeight", &FirstPersonController::SetCamPositionHeight);
    b.Operation("PlayFootStepSound", &FirstPersonController::PlayFootStepSound);
    // Also writes the value to the stored preferences once the look helper has its scene, so a
    // bound call has a lasting effect.
    b.Operation("SetSensitivity", &FirstPersonController::SetSensitivity);
    b.Operation("ResetCamera", &FirstPersonController::ResetCamera);
  });

  reg.Register<CameraMenu>("CameraMenu", [](ClassBuilder<CameraMenu>& b) {
    b.Field("fadeImage", &CameraMenu::fadeImage);
  });
}

}  // namespace nl::game
