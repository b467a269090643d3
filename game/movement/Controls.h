// The touch controls: the movement pad in the bottom-left corner of the screen (the bottom-right one in
// the left-handed layout, `mirrored`) turns the fingers on it into a two-axis movement input, and its knob image follows the finger. A component on the object
// tagged "Internal". The first-person controller reads GetInput() once per physics step; the look
// rotation reads the pad's width and the banner rectangle to keep look drags off them; pausing a run
// switches the pad off. On desktop the keyboard and gamepad drive the same pad through the input
// layer's virtual finger, placed on the rectangle registered here at set-up.
//
// All positions are screen pixels, origin bottom-left, y up. The pad's geometry is computed at the first
// frame. A phone's screen keeps its size after that; a desktop window may be resized (or made full
// screen), and then the geometry is computed again so the pad's zones stay under the drawn pad.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace nl {
class Image;
class RectTransform;
class Canvas;
}  // namespace nl

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class Controls : public ComponentOf<Controls> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<Controls>& b);

  bool controlsActive = true;
  // The left-handed layout: the pad at the bottom-right corner, mirrored exactly, and the look area on
  // the left. Set through SetMirrored, which computes the geometry again.
  bool mirrored = false;
  float arrowDownHeightMin = 0;  // pad bounds: bottom B, left L, top B + CH, right L + CW
  float arrowLeftWidthMin = 0;
  float arrowUpHeightMax = 0;
  float arrowRightWidthMax = 0;
  float controlSpriteWidth = 0;  // the pad border's size in canvas units
  float controlSpriteHeight = 0;
  float currentScreenWidth = 1280;
  float currentScreenHeight = 720;
  float controlPosXLeft = 0;  // the last position handed to knob placement
  float controlPosYLeft = 0;
  float controlPosOffset = 50;  // pixels around the pad inside which the knob follows the finger
  Vec3 joystickPosLeft{};       // the knob's rest position, canvas units
  float controllerWidth = 0;    // CW, pixels
  float controllerHeight = 0;   // CH, pixels
  // Zone corners: P1 top-left, P2 top-right, P3 bottom-right, P4 bottom-left.
  Vec2 arrowP1RightRot, arrowP2RightRot, arrowP3RightRot, arrowP4RightRot;
  Vec2 arrowP1LeftRot, arrowP2LeftRot, arrowP3LeftRot, arrowP4LeftRot;
  Vec2 arrowP1TakeOff, arrowP2TakeOff, arrowP3TakeOff, arrowP4TakeOff;
  Vec2 arrowP1Land, arrowP2Land, arrowP3Land, arrowP4Land;
  Vec2 controllerCenter;
  Ref<Image> ImageCtrL;               // level: the knob
  Ref<RectTransform> bannerRect;      // level: touches inside never turn the view
  Ref<Canvas> scaleFactorCanvas;      // level: converts the knob's rest position to pixels

  void Start() override;
  void Update() override;

  // The pad reading (horizontal, vertical) of this physics step; (0, 0) while switched off.
  Vec2 GetInput();
  // The pad reading of a given list of touches (what GetInput does with this frame's touches).
  Vec2 ReadTouches(const std::vector<Touch>& touches);
  void EnableControls() { controlsActive = true; }
  void DisableControls() { controlsActive = false; }
  // Puts the knob back at its rest position.
  void ResetControllerLeft();
  // Computes the pad's geometry from the level's border image and canvas, registers the pad with the
  // input layer and writes the resolution text.
  void SetUpControllers();
  // The geometry for a border of `spriteWidth` x `spriteHeight` canvas units centred at `borderY`
  // canvas units above the bottom, on a canvas of scale factor `scale`, its left edge `left` pixels
  // from the screen's left (0 for the pad in the bottom-left corner).
  void ComputeGeometry(float spriteWidth, float spriteHeight, float borderY, float scale, float left = 0);
  // Moves the pad to the other side of the screen (or back) and lays out its zones again.
  void SetMirrored(bool on);
  // True for a point in the margin around the pad's side where drags never turn the view (extended by
  // `reach` pixels towards the look area).
  bool InPadMargin(Vec2 screenPoint, float reach = 0) const;
  // Moves the knob to (x, y) when that point is within controlPosOffset of the pad.
  void PlaceKnob(float x, float y);

  bool BannerContains(Vec2 screenPoint) const;
  // "Resolution: 1920X1080": whole numbers without a decimal point.
  static std::string ResolutionText(float width, float height);

 private:
  static bool InZone(Vec2 p, Vec2 p1, Vec2 p2, Vec2 p4) {
    return p.x >= p1.x && p.x <= p2.x && p.y >= p4.y && p.y <= p1.y;
  }
};

}  // namespace nl::game
