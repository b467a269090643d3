// The UI subsystem: finds the scene's UI layers, hit-tests them, has its pointer router turn touches
// into widget events (press, release, click, drag; engine/ui/UiPointerRouter.h) and types into the
// focused field at the start of every frame, and draws the layers after the 3D pass through a drawing
// backend (GL in a window, null headless; the null one can record what it would draw).
//
// Hit-testing: layers that draw and hit-test, topmost first (highest sort order, later loaded); inside a
// layer the last-drawn object first. The first enabled graphic with raycastTarget whose rectangle holds
// the point (inside every RectMask above it, and not faded out to alpha 0) is hit; the event goes to the
// nearest widget at or above it. An enabled picture with a backdrop (an open dialog's panel) takes every
// point of its layer that its dialog's widgets do not, so nothing under the dialog can be pressed.
// Keyboard and gamepad virtual fingers never reach widgets; the arrow keys go to the last slider pressed
// while it stays interactable.
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectHandle.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/input/Input.h"
#include "engine/ui/UiHitTest.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiPointerRouter.h"

namespace nl {

class Canvas;
class Graphic;
class Selectable;
class InputField;
class UiDragHandler;
struct UiLayout;

class UiSystem : public Subsystem {
 public:
  // `renderer` and `fonts` must not be null (InstallUi picks them).
  UiSystem(Scene& scene, std::unique_ptr<UiRenderer> renderer, std::unique_ptr<Fonts> fonts);
  ~UiSystem() override;

  // The screen the layers cover, in pixels; follows the platform every frame when there is one.
  Vec2 ScreenSize() const { return screen_; }
  void SetScreenSize(Vec2 pixels) { screen_ = pixels; }
  Fonts& GetFonts() { return *fonts_; }

  // Layers in drawing order (those on inactive objects included).
  const std::vector<Canvas*>& Canvases();
  void CanvasesChanged() { canvasesDirty_ = true; }

  UiHit HitTest(Vec2 pixels);
  // The widget a touch at this point would reach (nullptr: none).
  Selectable* SelectableAt(Vec2 pixels);
  // For scripted clicks: the centre of the named widget, with a message when a tap there would not
  // reach it (engine/ui/UiWidgetLocator.h).
  WidgetLocation Locate(const std::string& name);

  void Focus(InputField* field);
  InputField* Focused() const;

  // This frame's draw list (built on demand).
  const UiDrawList& BuildDrawList();
  UiRenderer& Renderer() { return *renderer_; }
  // The null backend when it is the one in use (tests read what was drawn from it).
  // Draws the layers now through the backend's Render; OnRender calls it unless the backend draws in
  // another subsystem's pass (the renderer's overlay).
  void DrawOverlay();

  void OnLevelLoaded(Scene& scene) override;
  void OnPollInput(Scene& scene) override;
  void OnRender(Scene& scene) override;
  void OnObjectDestroyed(Scene& scene, SceneObject& object) override;
  void OnShutdown(Scene& scene) override;

  static constexpr float kDragThreshold = UiPointerRouter::kDragThreshold;

 private:
  void FollowScreen();
  void UpdateFocusedField();
  void SyncScrollViews();

  Scene& scene_;
  std::unique_ptr<UiRenderer> renderer_;
  std::unique_ptr<Fonts> fonts_;
  Vec2 screen_{1280, 720};
  std::vector<Canvas*> canvases_;  // in load order
  std::vector<Canvas*> sorted_;
  bool canvasesDirty_ = true;
  UiPointerRouter router_;
  Ref<InputField> focused_;
  UiDrawList list_;
  uint64_t listFrame_ = ~0ull;
  bool locatorSet_ = false;
};

}  // namespace nl
