// Turns this frame's touches into widget events: press, release, click, drag and scroll, the hover of
// the mouse, and the arrow keys given to the last slider pressed. Owned by UiSystem, which answers the
// hit tests; components are held by handle and checked before every use, so a widget destroyed under a
// finger never receives a call.
// Main thread only.
#pragma once

#include <map>
#include <vector>

#include "engine/core/ObjectHandle.h"
#include "engine/input/Input.h"
#include "engine/ui/UiHitTest.h"

namespace nl {

class Component;
class Scene;
class SceneObject;
class Selectable;
class UiDragHandler;
class UiSystem;

class UiPointerRouter {
 public:
  UiPointerRouter(Scene& scene, UiSystem& ui) : scene_(scene), ui_(ui) {}

  // Delivers the events of `touches`; true when something was dragged or scrolled this frame.
  bool Route(Input& input, const std::vector<Touch>& touches);
  // Hover and the keyboard's slider, once per frame after Route.
  void UpdateHover(Input* input);
  void UpdateKeyboard(Input* input);

  // The object is going: presses and drags on it end without a call into freed memory.
  void Forget(const SceneObject& object);
  void Clear() { pointers_.clear(); }

  static constexpr float kDragThreshold = 10;  // pixels a finger moves before a scroll view takes it

 private:
  struct Safe {  // a component pointer checked against its object's handle before use
    ObjectHandle handle;
    Component* component = nullptr;
  };
  struct PointerState {
    Safe press;
    bool pressDelivered = false;
    Safe drag;
    UiDragHandler* dragHandler = nullptr;
    bool dragging = false;
    bool eligibleForClick = true;
    Vec2 pressPosition, lastPosition;
    float scale = 1;
  };
  Component* Resolve(const Safe& s) const;
  void PointerDown(const Touch& t);
  void PointerMove(const Touch& t);
  void PointerUp(const Touch& t, bool released);
  void GiveKeyboard(Selectable* pressed);

  Scene& scene_;
  UiSystem& ui_;
  std::map<int, PointerState> pointers_;  // by finger id
  Safe hovered_;
  Safe keyboard_;  // the widget the arrow keys go to: the last slider pressed
};

}  // namespace nl
