#include "engine/ui/Graphic.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl {

Color Graphic::FinalColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha_};
}

void Graphic::CrossFadeAlpha(float alpha, float duration) {
  Scene& scene = GetScene();
  if (fade_) {
    scene.Routines().Stop(fade_);
    fade_ = 0;
  }
  if (duration <= 0 || !Object().ActiveInHierarchy()) {
    alpha_ = alpha;
    return;
  }
  if (alpha_ == alpha) return;
  fadeFrom_ = alpha_;
  fadeTo_ = alpha;
  fadeDuration_ = duration;
  fadeElapsed_ = 0;
  // The state lives here, not in the step (the runner may copy the step); the routine stops with the
  // object, so `this` is valid whenever it runs.
  fade_ = scene.Routines().Start([this] { return StepFade(); }, Object().Handle());
}

bool Graphic::StepFade() {
  fadeElapsed_ += GetScene().GetClock().DeltaTime();
  // Frame times summed in floats fall a hair short of round durations: 120 steps of 1/60 s must
  // finish a 2 s fade.
  if (fadeElapsed_ + 1e-4f < fadeDuration_) {
    alpha_ = Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / fadeDuration_);
    return true;
  }
  alpha_ = fadeTo_;
  fade_ = 0;
  return false;
}

void Graphic::OnDestroy() {
  if (fade_) GetScene().Routines().Stop(fade_);
  fade_ = 0;
}

}  // namespace nl
