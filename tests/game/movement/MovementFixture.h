// A small room for the movement tests: a floor, a ledge, two crates, the player with its camera, the
// menu camera, the controller object with the touch controls, and the gameplay canvas with the pad.
// At 1280 x 720 (canvas scale 1) the pad is x 0..300, y 20..320, centred at (150, 170).
#pragma once

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/ui/RectTransform.h"
#include "game/movement/CameraMenu.h"
#include "game/movement/Controls.h"
#include "game/movement/FirstPersonController.h"
#include "game/ui/GameplayControls.h"
#include "tests/support/GameFixture.h"

namespace nl::test {

inline constexpr const char* kRoom = "tests/fixtures/game/movement/room.json";
inline constexpr const char* kHouse = "assets/levels/house.json";

class MovementFixture : public GameFixture {
 protected:
  void BootRoom(uint32_t seed = 1) { Boot(kRoom, seed); }

  game::Controls& Pad() { return GetTagged<game::Controls>("Internal"); }
  game::FirstPersonController& Fpc() { return GetTagged<game::FirstPersonController>("Player"); }
  CharacterController& Capsule() { return GetTagged<CharacterController>("Player"); }
  Transform& Body() { return Obj("Player").GetTransform(); }
  Transform& Cam() { return Obj("PlayerCamera").GetTransform(); }
  Input& In() { return *GetScene().Get<Input>(); }
  ScriptedInput& Touch() { return In().Scripted(); }
  Vec2 Knob() { return Obj("ControlLeft").GetComponent<RectTransform>()->ScreenPosition(); }

  // The first frame (everything starts, the camera is switched off), then the camera on: on the house
  // by pressing Play, on the room (which has no run controller) as Play does.
  void StartPlaying() {
    Frames(1);
    SceneObject* internal = GetScene().FindWithTag("Internal");
    if (auto* run = internal ? internal->GetComponent<game::GameplayControls>() : nullptr) run->OnPlayClick();
    else Fpc().EnableCamera();
    Frames(1);
  }
  // Puts finger 0 down at `p` and runs a frame so the touch is listed.
  Vec2 ReadAt(Vec2 p) {
    Touch().Down(0, p);
    Frames(1);
    Vec2 r = Pad().GetInput();
    Touch().Up(0);
    Frames(2);
    return r;
  }
};

// Yaw of a rotation about the vertical axis, degrees in (-180, 180].
inline float YawOf(const Quat& q) {
  Vec3 f = q * Vec3::Forward();
  return std::atan2(f.x, f.z) * kRadToDeg;
}
// Pitch of a camera, degrees, positive looking up.
inline float PitchOf(const Quat& q) {
  Vec3 f = q * Vec3::Forward();
  return std::asin(std::fmax(-1.0f, std::fmin(1.0f, f.y))) * kRadToDeg;
}

}  // namespace nl::test
