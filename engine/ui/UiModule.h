// Setting up the UI for a scene: registering its component classes with the level loader, and putting
// the UI subsystem into a scene with the one place that picks its backends (drawing: null or through the
// renderer; fonts: SDL_ttf). Install the platform and input first, then the UI.
//
//   RegisterUiComponents(registry);
//   InstallUi(scene, {.drawing = UiDrawing::Renderer}); // through the renderer's overlay pass
//   InstallUi(scene, {.record = true});                 // tests: read UiRecorderOf(ui)->last
//
// A layout in a level file (canvas units of the 1280 x 720 reference, origin bottom-left):
//   {"name": "CanvasMenu", "components": {"Canvas": {"sortOrder": 1}}, "children": [
//     {"name": "ButtonPlay", "components": {
//        "RectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 120],
//                          "sizeDelta": [320, 96]},
//        "Image": {"sprite": "rounded", "type": "sliced", "color": [0.1, 0.1, 0.1, 0.9]},
//        "Button": {"onClick": [{"target": "Internal", "call": "GameplayControls.OnPlayClick"}]}},
//      "children": [{"name": "TextPlay", "components": {"Text": {"text": "PLAY", "fontSize": 40,
//                                                               "alignment": "middleCenter"}}}]}]}
// Objects without a RectTransform fill their parent. Fade images should set "raycastTarget": false.
#pragma once

#include <cstddef>

#include <memory>
#include <optional>

#include "engine/ui/Fonts.h"

namespace nl {

class ComponentRegistry;
class Scene;
class NullUiRenderer;
class UiSystem;

enum class UiDrawing {
  Null,  // draw nothing (headless); with `record` keep each frame's draw list
  Renderer,  // draw in the renderer's overlay pass after the 3D picture (its GL or null backend)
};

struct UiOptions {
  UiDrawing drawing = UiDrawing::Null;
  bool record = false;
  std::optional<FontFiles> fonts;    // empty: the platform's (PlatformOptions::fonts), else the default
  size_t textCacheBytes = 24u << 20;  // rendered strings kept, CPU side (GL textures: the same again)
};

// Canvas, RectTransform, Image, Text, Button, Toggle, Slider, Scrollbar, InputField, ScrollRect, RectMask.
void RegisterUiComponents(ComponentRegistry& registry);

UiSystem& InstallUi(Scene& scene, const UiOptions& options = {});

// Fonts drawn with the system's font library, for code that measures text without a UI subsystem.
std::unique_ptr<Fonts> MakeFonts(const FontFiles& files = {});

// The null drawing backend of a UI installed with UiDrawing::Null (what it recorded), or nullptr.
NullUiRenderer* UiRecorderOf(UiSystem& ui);

}  // namespace nl
