/*
 * Loops the menu camera along its path and fades the picture by its world x. The path has to start
 * above x = 8.7 and lead down to 0, where Update puts the camera back at the position saved by
 * Start.
 */
#include "game/movement/CameraMenu.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace nl::game {

void CameraMenu::Start() {
  originalCameraPos = GetTransform().Position();
  SceneObject* fadeObject = GetScene().Find("FadeImageMenu");
  if (Image* fade = fadeObject ? fadeObject->GetComponent<Image>() : nullptr) fade->SetAlpha(1.0f);
}

void CameraMenu::Update() {
  Transform& t = GetTransform();
  // At 0.1 m/s the last metre takes at least ten seconds, so the two-second cover is done before
  // the jump.
  if (t.Position().x > 0) t.SetPosition(t.Position() + t.Forward() * (kSpeed * GetScene().GetClock().DeltaTime()));
  else t.SetPosition(originalCameraPos);

  const float x = t.Position().x;
  // Each branch sets one flag and clears the other, so a crossing starts its fade once.
  if (x > kClearAboveX && !toBlack) {
    toBlack = true;
    toTransparent = false;
    if (Image* img = fadeImage.Get()) img->CrossFadeAlpha(0.0f, kFadeSeconds);
  } else if (x < kCoverBelowX && !toTransparent) {
    toBlack = false;
    toTransparent = true;
    if (Image* img = fadeImage.Get()) img->CrossFadeAlpha(1.0f, kFadeSeconds);
  }
}

void CameraMenu::Describe(ClassBuilder<CameraMenu>& b) {
  b.Field("fadeImage", &CameraMenu::fadeImage);
  // Run-time state, shown by the scene dump.
  b.Field("originalCameraPos", &CameraMenu::originalCameraPos)
      .Field("toBlack", &CameraMenu::toBlack)
      .Field("toTransparent", &CameraMenu::toTransparent);
}

}  // namespace nl::game
