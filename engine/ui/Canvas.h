// A UI layer: the root of a tree of widgets drawn over the 3D picture. Three switches, normally set
// together: drawing, scaling to the screen (the scale factor follows the screen from the 1280 x 720
// reference; off gives a factor of 1) and hit-testing of touches. A layer that does not draw is not
// hit-tested either: nothing invisible takes a tap. Layers draw in `sortOrder`, then load order; inside
// a layer children draw after (over) their parents and later siblings over earlier ones.
// The canvas covers the whole screen; its size in canvas units is the screen size / ScaleFactor().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

class Canvas : public ComponentOf<Canvas> {
 public:
  bool drawing = true;
  bool scaling = true;
  bool hitTesting = true;
  int sortOrder = 0;                    // higher draws later, over lower ones
  Vec2 referenceResolution{1280, 720};  // canvas units the layouts are made for
  float matchWidthOrHeight = 0.5f;      // 0: scale by the width ratio, 1: by the height ratio, between: blend

  void SetDrawing(bool on) { drawing = on; }
  void SetScaling(bool on) { scaling = on; }
  void SetHitTesting(bool on) { hitTesting = on; }
  void SetSwitches(bool on) { drawing = scaling = hitTesting = on; }  // all three, as the menus do

  bool Draws() const { return drawing && IsActiveAndEnabled(); }
  bool HitTests() const { return hitTesting && Draws(); }

  // Pixels per canvas unit for the current screen (1 when scaling is off).
  float ScaleFactor() const;
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
  // The canvas size in canvas units.
  Vec2 Size() const;

  void Awake() override;
  void OnDestroy() override;
};

// The screen size the UI lays out on (the platform's screen, else 1280 x 720).
Vec2 UiScreenSize(const class Scene& scene);

}  // namespace nl
