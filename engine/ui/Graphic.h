// Base of the drawable widgets (Image, Text): a colour, whether it catches touches, and a cross-fade
// alpha that multiplies the colour's alpha. CrossFadeAlpha runs on the game clock as a timed routine,
// advanced once per frame; a new fade replaces the running one. Selectables tint their target graphic
// (multiplying its colour) to show highlight, press and disabled states. Shown by being enabled, hidden
// by being disabled. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // whether touches stop at it (Text defaults to false)

  // Fades the alpha multiplier to `alpha` (0..1) over `duration` seconds of game time. With a duration
  // of 0, or on an object that is not active, it is set at once. The first step is taken in the frame of
  // the call (in the timed-routine phase), so a 2 s fade started at 60 fps is done 120 frames later.
  void CrossFadeAlpha(float alpha, float duration);
  void SetAlpha(float alpha) { CrossFadeAlpha(alpha, 0); }
  float Alpha() const { return alpha_; }
  bool Fading() const { return fade_ != 0; }

  void SetColor(const Color& c) { color = c; }
  void SetTint(const Color& c) { tint_ = c; }
  const Color& Tint() const { return tint_; }
  // What is drawn: colour times tint, with the alpha times the cross-fade alpha.
  Color FinalColor() const;

  void OnDestroy() override;

 protected:
  Graphic() = default;
  Graphic(const Graphic& o) : Component(o), color(o.color), raycastTarget(o.raycastTarget), alpha_(o.alpha_) {}

 private:
  bool StepFade();

  float alpha_ = 1;
  Color tint_ = Color::White();
  uint64_t fade_ = 0;
  float fadeFrom_ = 1, fadeTo_ = 1, fadeDuration_ = 0, fadeElapsed_ = 0;
};

}  // namespace nl
