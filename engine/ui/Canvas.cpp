#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace nl {

Vec2 UiScreenSize(const Scene& scene) {
  if (const UiSystem* ui = scene.Get<UiSystem>()) return ui->ScreenSize();
  return {1280, 720};
}

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // Blend in log space, so a screen twice as wide and half as high scales by 1 at a match of 0.5.
  float lw = std::log2(screen.x / reference.x);
  float lh = std::log2(screen.y / reference.y);
  return std::exp2(Lerp(lw, lh, Clamp01(match)));
}

float Canvas::ScaleFactor() const {
  if (!scaling) return 1;
  return ScaleFactorFor(UiScreenSize(GetScene()), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::Size() const { return UiScreenSize(GetScene()) / ScaleFactor(); }

void Canvas::Awake() {
  if (UiSystem* ui = GetScene().Get<UiSystem>()) ui->CanvasesChanged();
}

void Canvas::OnDestroy() {
  if (UiSystem* ui = GetScene().Get<UiSystem>()) ui->CanvasesChanged();
}

}  // namespace nl
