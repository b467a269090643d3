// The UI library's front door: registering its component classes with the level loader, and putting the
// UI subsystem into a scene. Install input first (InstallInput), then the UI.
//
//   RegisterUiComponents(registry);
//   InstallUi(scene, {.drawing = UiDrawing::Renderer}); // through the renderer's overlay pass
//   InstallUi(scene, {.record = true});                 // tests: read Recorder()->last
#pragma once

#include <cstddef>

#include "engine/ui/Fonts.h"

namespace nl {

class ComponentRegistry;
class Scene;
class UiSystem;

enum class UiDrawing {
  Null,  // draw nothing (headless); with `record` keep each frame's draw list
  Renderer,  // draw in the renderer's overlay pass after the 3D picture (its GL or null backend)
};

struct UiOptions {
  UiDrawing drawing = UiDrawing::Null;
  bool record = false;
  FontPaths fonts;
  size_t textCacheBytes = 24u << 20;  // rendered strings kept, CPU side (GL textures: the same again)
};

// Canvas, RectTransform, Image, Text, Button, Toggle, Slider, Scrollbar, InputField, ScrollRect, RectMask.
void RegisterUiComponents(ComponentRegistry& registry);

UiSystem& InstallUi(Scene& scene, const UiOptions& options = {});

}  // namespace nl
