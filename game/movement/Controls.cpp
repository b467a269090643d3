/*
 * Turns touches into a walking input by testing them against zones laid out in screen pixels.
 * SetUpControllers measures the level's border and canvas and has ComputeGeometry fill the bounds
 * and zone corners; until that has run the pad has no width and ReadTouches gives zero. Update
 * repeats the set-up when the screen size changes. GetInput hands the current touches to
 * ReadTouches, which also moves the knob, so reading the input has a visible effect.
 */
#include "game/movement/Controls.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace nl::game {

void Controls::Start() {
  // Overwrites any value the level gave the field, so the pad begins switched on.
  controlsActive = true;
  SetUpControllers();
}

void Controls::Update() {
  const Platform* platform = GetScene().Get<Platform>();
  if (!platform) return;
  // SetUpControllers stores the size it worked with, so one change leads to one new layout, not
  // one per frame.
  if (static_cast<float>(platform->ScreenWidth()) != currentScreenWidth ||
      static_cast<float>(platform->ScreenHeight()) != currentScreenHeight)
    SetUpControllers();
}

std::string Controls::ResolutionText(float width, float height) {
  auto number = [](float v) {
    char buf[32];
#ifdef __EMSCRIPTEN__
    // The browser's C++ library has no floating-point to_chars: the fewest digits that read back the same.
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
      if (std::strtof(buf, nullptr) == v) break;
    }
    return std::string(buf);
#else
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest form: 1920, 1280.5
    // to_chars writes no terminating zero, so the text is cut at the end pointer it returns.
    return std::string(buf, r.ptr);
#endif
  };
  return "Resolution: " + number(width) + "X" + number(height);
}

// Example: a 300 x 300 border centred at 200, with scale 2 and left 0, gives a pad of 600 x 600
// pixels with its bottom at 200 * 2 - 300 = 100 and its centre at (300, 400). The sprite size is
// stored unscaled because InPadMargin needs it so.
void Controls::ComputeGeometry(float spriteWidth, float spriteHeight, float borderY, float scale, float left) {
  controlSpriteWidth = spriteWidth;
  controlSpriteHeight = spriteHeight;
  const float cw = spriteWidth * scale;
  const float ch = spriteHeight * scale;
  controllerWidth = cw;
  controllerHeight = ch;
  // The border's position is in canvas units, scaled like its size; it marks the border's centre.
  const float b = borderY * scale - ch / 2;

  const float l = left;
  arrowDownHeightMin = b;
  arrowLeftWidthMin = l;
  arrowUpHeightMax = b + ch;
  arrowRightWidthMax = l + cw;
  controllerCenter = {l + cw / 2, b + ch / 2};

  auto zone = [](float x0, float x1, float y0, float y1, Vec2& p1, Vec2& p2, Vec2& p3, Vec2& p4) {
    p1 = {x0, y1};
    p2 = {x1, y1};
    p3 = {x1, y0};
    p4 = {x0, y0};
  };
  // The upper and lower halves span the full width, the side zones the full height, so one finger
  // can set both axes.
  zone(l, l + cw, b + ch / 2, b + ch, arrowP1TakeOff, arrowP2TakeOff, arrowP3TakeOff, arrowP4TakeOff);
  zone(l, l + cw, b, b + ch / 2, arrowP1Land, arrowP2Land, arrowP3Land, arrowP4Land);
  // A band of CW/15 around the vertical centre line is neither left nor right.
  zone(l, l + cw / 2 - cw / 30, b, b + ch, arrowP1LeftRot, arrowP2LeftRot, arrowP3LeftRot, arrowP4LeftRot);
  // On a pad 600 wide from x = 0 the left zone ends at 280 and this one starts at 320.
  zone(l + cw / 2 + cw / 30, l + cw, b, b + ch, arrowP1RightRot, arrowP2RightRot, arrowP3RightRot, arrowP4RightRot);
}

void Controls::SetUpControllers() {
  Scene& scene = GetScene();
  if (const Platform* platform = scene.Get<Platform>()) {
    currentScreenWidth = static_cast<float>(platform->ScreenWidth());
    currentScreenHeight = static_cast<float>(platform->ScreenHeight());
  }

  // Without a border object the former sprite size stays in use and the pad is centred on the
  // screen's bottom edge.
  float spriteWidth = controlSpriteWidth, spriteHeight = controlSpriteHeight, borderY = 0;
  SceneObject* borderObject = scene.Find("ControlBorderLeft");
  if (const RectTransform* border = borderObject ? borderObject->GetComponent<RectTransform>() : nullptr) {
    spriteWidth = border->Width();
    spriteHeight = border->Height();
    borderY = border->CanvasPosition().y;
  }
  SceneObject* canvasObject = scene.Find("Canvas");
  const Canvas* canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  ComputeGeometry(spriteWidth, spriteHeight, borderY, scale,
                  mirrored ? currentScreenWidth - spriteWidth * scale : 0.0f);

  SceneObject* knobObject = scene.Find("ControlLeft");
  if (const RectTransform* knob = knobObject ? knobObject->GetComponent<RectTransform>() : nullptr) {
    Vec2 rest = knob->CanvasPosition();
    joystickPosLeft = {rest.x, rest.y, 0};
  }

  SceneObject* textObject = scene.Find("TextResolution");
  if (Text* text = textObject ? textObject->GetComponent<Text>() : nullptr)
    text->SetText(ResolutionText(currentScreenWidth, currentScreenHeight));

  // Keyboard and gamepad walk by holding the input layer's virtual finger on this rectangle. It sits
  // one pixel below the pad, so a sideways key alone holds the finger just under the centre line
  // (the backward zone's negligible -0.0001) instead of on it (a slow forward creep of 0.25).
  if (Input* input = scene.Get<Input>())
    input->SetVirtualPadRect(Rect{arrowLeftWidthMin, arrowDownHeightMin - 1, controllerWidth, controllerHeight});
}

// The layout comes first because PlaceKnob, called by the reset, tests the rest position against
// the new bounds.
void Controls::SetMirrored(bool on) {
  mirrored = on;
  SetUpControllers();
  ResetControllerLeft();
}

// With a 300-unit border and a reach of 50 the margin is 500: x up to 500 counts, or from 1420 on
// a mirrored screen 1920 wide.
bool Controls::InPadMargin(Vec2 p, float reach) const {
  // The pad's width in canvas units, unscaled: a margin that keeps drags near the pad from turning.
  const float margin = 1.5f * controlSpriteWidth + reach;
  return mirrored ? p.x >= currentScreenWidth - margin : p.x <= margin;
}

Vec2 Controls::GetInput() {
  if (!controlsActive) return {};
  const Input* input = GetScene().Get<Input>();
  if (!input) return {};
  return ReadTouches(input->Touches());
}

// Fingers are read in list order and each axis keeps the last value written, so a later finger in
// a zone overrides an earlier one. An empty list leaves the knob where it is; ResetControllerLeft
// brings it back.
Vec2 Controls::ReadTouches(const std::vector<Touch>& touches) {
  if (touches.empty()) return {};
  float h = 0, v = 0;
  const float cx = controllerCenter.x, cy = controllerCenter.y;
  // Both axes are scaled by half the pad's width, the vertical one too.
  const float r = controllerWidth / 2;
  for (const Touch& t : touches) {
    const Vec2 p = t.position;
    if (r > 0) {
      // The centre line belongs to both halves; this one is tested first and wins.
      if (InZone(p, arrowP1TakeOff, arrowP2TakeOff, arrowP4TakeOff)) {
        // With r = 300, a finger 60 pixels above the centre gives 0.2 + 0.25 = 0.45; beyond 120
        // pixels the value jumps to 1.
        v = (p.y - cy) / r + 0.25f;
        if (v > 0.65f) v = 1;
      } else if (InZone(p, arrowP1Land, arrowP2Land, arrowP4Land)) {
        // Backward needs a longer pull: with r = 300, less than 75 pixels below the centre counts
        // as almost nothing, 90 give -0.45 and more than 150 give -1.
        v = (p.y - cy) / r - 0.15f;
        if (v < -0.65f) v = -1;
        // Not zero: the knob stays under the finger while the player barely moves back.
        if (v > -0.4f) v = -0.0001f;
      }
      if (InZone(p, arrowP1LeftRot, arrowP2LeftRot, arrowP4LeftRot)) {
        // Runs from about -0.14 beside the neutral band to about -0.7 at the pad's left edge.
        h = 0.6f * (p.x - cx) / r - 0.1f;
        if (h < -0.7f) h = -1;
      } else if (InZone(p, arrowP1RightRot, arrowP2RightRot, arrowP4RightRot)) {
        h = 0.6f * (p.x - cx) / r + 0.1f;
        if (h > 0.7f) h = 1;
      }
    }
    PlaceKnob(p.x, p.y);
  }
  return {h, v};
}

void Controls::PlaceKnob(float x, float y) {
  // Recorded even when the point is too far from the pad to move the knob.
  controlPosXLeft = x;
  controlPosYLeft = y;
  const float m = controlPosOffset;
  const float b = arrowDownHeightMin;
  const float l = arrowLeftWidthMin;
  if (x > l - m && x < l + controllerWidth + m && y > b - m && y < b + controllerHeight + m)
    if (Image* knob = ImageCtrL.Get())
      if (RectTransform* rect = knob->Object().GetComponent<RectTransform>()) rect->SetScreenPosition({x, y});
}

// The rest position is in canvas units and PlaceKnob takes pixels, hence the factor; without a
// canvas it is 1.
void Controls::ResetControllerLeft() {
  float s = 1.0f;
  if (const Canvas* c = scaleFactorCanvas.Get()) s = c->ScaleFactor();
  PlaceKnob(joystickPosLeft.x * s, joystickPosLeft.y * s);
}

bool Controls::BannerContains(Vec2 screenPoint) const {
  const RectTransform* banner = bannerRect.Get();
  return banner && banner->ContainsScreenPoint(screenPoint);
}

void Controls::Describe(ClassBuilder<Controls>& b) {
  b.Field("controlsActive", &Controls::controlsActive);
  // Writing this field lays out nothing by itself: Start uses a value already in place, a later
  // change has to go through SetMirrored.
  b.Field("mirrored", &Controls::mirrored);
  b.Field("controlPosOffset", &Controls::controlPosOffset);
  b.Field("ImageCtrL", &Controls::ImageCtrL);
  b.Field("bannerRect", &Controls::bannerRect);
  b.Field("scaleFactorCanvas", &Controls::scaleFactorCanvas);
  b.Operation("EnableControls", &Controls::EnableControls);
  b.Operation("DisableControls", &Controls::DisableControls);
  b.Operation("ResetControllerLeft", &Controls::ResetControllerLeft);
  // Run-time state, shown by the scene dump.
  b.Field("arrowDownHeightMin", &Controls::arrowDownHeightMin)
      .Field("arrowLeftWidthMin", &Controls::arrowLeftWidthMin)
      .Field("arrowUpHeightMax", &Controls::arrowUpHeightMax)
      .Field("arrowRightWidthMax", &Controls::arrowRightWidthMax)
      .Field("controlSpriteWidth", &Controls::controlSpriteWidth)
      .Field("controlSpriteHeight", &Controls::controlSpriteHeight)
      .Field("currentScreenWidth", &Controls::currentScreenWidth)
      .Field("currentScreenHeight", &Controls::currentScreenHeight)
      .Field("controlPosXLeft", &Controls::controlPosXLeft)
      .Field("controlPosYLeft", &Controls::controlPosYLeft)
      .Field("joystickPosLeft", &Controls::joystickPosLeft)
      .Field("controllerWidth", &Controls::controllerWidth)
      .Field("controllerHeight", &Controls::controllerHeight)
      .Field("arrowP4RightRot", &Controls::arrowP4RightRot)
      .Field("arrowP4LeftRot", &Controls::arrowP4LeftRot)
      .Field("arrowP4TakeOff", &Controls::arrowP4TakeOff)
      .Field("arrowP4Land", &Controls::arrowP4Land)
      .Field("controllerCenter", &Controls::controllerCenter);
}

}  // namespace nl::game
