// A picture: a built-in sprite (or a plain rectangle) tinted by the colour, drawn over its rectangle.
//   simple  stretched over the rectangle (preserveAspect keeps the sprite square inside it)
//   sliced  corners kept at the sprite's border size (divided by pixelsPerUnitMultiplier), edges stretched
//   filled  only the part given by the fill amount, method and origin (progress bars, radial timers)
#pragma once

#include "engine/ui/Fill.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiComponentOf.h"

namespace nl {

enum class ImageType { Simple, Sliced, Filled };

class Image : public UiComponentOf<Image, Graphic> {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;  // 0..1; draws clamped
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;  // sliced: larger values make the corners smaller
  // A dialog's panel: while the picture is enabled its layer is dimmed by this colour behind it and
  // touches outside the panel stop here, so nothing under an open dialog can be pressed. Alpha 0: none.
  Color backdrop{0, 0, 0, 0};
  bool HasBackdrop() const { return backdrop.a > 0; }

  void SetSprite(const Sprite& s) { sprite = s; }
  void SetSpriteName(const std::string& name) { sprite.name = name; }
  // Clamps to 0..1, as the game's progress bars expect.
  void SetFillAmount(float f) { fillAmount = Clamp01(f); }
  float FillAmount() const { return fillAmount; }
  // Whether the fill shows this point of the rectangle (fractions 0..1); true when not filled.
  bool Covers(Vec2 local01) const;
};

struct UiDrawCommand;
struct UiLayout;
// The dimming quad of an image's backdrop over its whole layer, drawn just before the image.
UiDrawCommand BackdropCommand(const Image& image, const UiLayout& layerLayout, const std::string& layerName);


}  // namespace nl
