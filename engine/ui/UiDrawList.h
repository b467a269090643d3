// What the UI system asks a drawing backend to draw in one frame: a flat list of quads in drawing order
// (layers by sort order, parents before children). The null backend (engine/ui/null/) keeps it for tests;
// the renderer backend (engine/ui/render/) turns it into textured quads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Fill.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiMatrix.h"

namespace nl {

struct UiDrawCommand {
  enum class Kind { Image, Text, Caret };
  Kind kind = Kind::Image;
  std::string object;     // the widget's object name, for tests and debugging
  UiMatrix toPixels;      // from the widget's local space (canvas units) to screen pixels
  Rect rect;              // the quad in local space: corners map through toPixels
  Color color;            // final colour, cross-fade alpha included
  std::optional<Rect> clip;  // screen pixels (from RectMask ancestors)

  // Images
  std::string sprite;     // "" plain
  ImageType type = ImageType::Simple;
  float border = 0;       // sliced: corner size in local units
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;   // clamped 0..1; only for type Filled

  // Texts
  TextKey text;           // what to render (pixel size after best fit)
  Vec2 textPixels;        // rendered size in pixels
  std::string layer;      // the canvas object's name

  // Corner i of the quad in pixels: 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left.
  Vec2 Corner(int i) const {
    Vec2 l{i == 1 || i == 2 ? rect.x + rect.width : rect.x, i >= 2 ? rect.y + rect.height : rect.y};
    return toPixels.Apply(l);
  }
  Rect Bounds() const;
  // Whether this quad hides everything beneath it on a screen of `screen` pixels: a plain, fully opaque,
  // unclipped image whose upright quad covers every pixel.
  bool CoversScreen(Vec2 screen) const;
};

using UiDrawList = std::vector<UiDrawCommand>;

// A drawing backend. Render runs after the 3D pass of the frame.
class UiSystem;
class Scene;

class UiRenderer {
 public:
  virtual ~UiRenderer() = default;
  // Called every frame before drawing; a backend that draws inside another subsystem's pass hooks
  // itself up here and returns true (the UI system then does not call Render itself).
  virtual bool Attach(Scene& scene, UiSystem& ui) { return false; }
  // Whether the UI system must build the draw list at all this frame (the null backend without
  // recording does not need one).
  virtual bool WantsDrawList() const { return true; }
  virtual void Render(const UiDrawList& list, Vec2 screenPixels, Fonts& fonts) = 0;
  virtual void Shutdown() {}
};

}  // namespace nl
