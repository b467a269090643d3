// A label: UTF-8 text in the game's font at `fontSize` canvas units (pixels at a scale factor of 1),
// tinted by the colour, placed in its rectangle by `alignment`. With `wrap` the text breaks into lines
// at the rectangle's width (CJK between any characters, never at a no-break space); lines that do not
// fit below overflow the rectangle. `bestFit` shrinks the size, down to `minFontSize`, until the text
// fits. Texts do not catch touches unless raycastTarget is set.
#pragma once

#include <string>

#include "engine/ui/Fonts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiComponentOf.h"

namespace nl {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

inline TextHAlign HorizontalOf(TextAlign a) { return static_cast<TextHAlign>(static_cast<int>(a) % 3); }
inline int VerticalOf(TextAlign a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower

class Text : public UiComponentOf<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 24;
  FontStyle fontStyle = FontStyle::Normal;
  TextAlign alignment = TextAlign::UpperLeft;
  bool wrap = true;
  bool bestFit = false;
  int minFontSize = 10;
  // An outline keeps the text legible over any picture: copies in this colour, `outlineWidth` canvas
  // units around it, drawn first. Alpha 0 (the default) draws none.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;

  void SetText(const std::string& s) { text = s; }
  const std::string& GetText() const { return text; }

  // The size the text takes in canvas units at `fontSize` (wrapped at the rectangle's width when `wrap`).
  Vec2 PreferredSize() const;
  // The font size it is drawn at: `fontSize`, or smaller with bestFit.
  int FittedFontSize() const;
  // Whether it fits its rectangle at the size it is drawn at.
  bool Fits() const;

  // For drawing: the pixel size and wrap width at a scale factor, with best fit applied. Needs fonts.
  TextKey KeyAt(float scale, float rectWidthPixels, float rectHeightPixels, Fonts& fonts) const;
};

// The scene's fonts (the UI system's), or a process-wide set when no UI is installed.
Fonts& FontsOf(const class Scene& scene);

}  // namespace nl
