/*
 * Ties the movement components to the names the registry knows them by, and holds two tables that
 * pair setting names with members of the look and head-bob types. RegisterMovementModule hands the
 * registry each component's own Describe function, so the list of fields and operations stays with
 * the component.
 */
#include "game/movement/MovementModule.h"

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

const std::vector<Setting<MouseLook>>& MouseLookSettings() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The rows hold member pointers, not values, so one table serves any MouseLook object.
  static const std::vector<Setting<MouseLook>> s = {
      MakeSetting("clampVerticalRotation", &MouseLook::clampVerticalRotation),
      MakeSetting("MinimumX", &MouseLook::MinimumX),
      MakeSetting("MaximumX", &MouseLook::MaximumX),
      MakeSetting("smooth", &MouseLook::smooth),
      MakeSetting("smoothTime", &MouseLook::smoothTime),
  };
  return s;
}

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

void RegisterMovementModule(ComponentRegistry& reg) {
  reg.Register<Controls>("Controls", &Controls::Describe);

  reg.Register<FirstPersonController>("FirstPersonController", &FirstPersonController::Describe);

  reg.Register<CameraMenu>("CameraMenu", &CameraMenu::Describe);
}

}  // namespace nl::game
