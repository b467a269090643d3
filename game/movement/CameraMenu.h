// The camera behind the main menu: an endless slow glide along its own forward axis from its start
// position, with the full-screen fade image cleared near the start of the path and covering again
// near its end. A component on the object named "CameraMenu" (camera, audio listener, bloom). Play
// disables it; the return to the menu enables it again. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nl {
class Image;
}

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class CameraMenu : public ComponentOf<CameraMenu> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<CameraMenu>& b);

  static constexpr float kSpeed = 0.1f;        // metres per second along the camera's forward axis
  static constexpr float kClearAboveX = 8.7f;  // world x beyond which the picture fades in
  static constexpr float kCoverBelowX = 1.0f;  // world x below which it fades out again
  static constexpr float kFadeSeconds = 2.0f;

  Vec3 originalCameraPos{};
  bool toBlack = false;        // the fade to opacity 0 has started
  bool toTransparent = false;  // the fade to opacity 1 has started
  Ref<Image> fadeImage;        // level

  void Start() override;
  void Update() override;
};

}  // namespace nl::game
