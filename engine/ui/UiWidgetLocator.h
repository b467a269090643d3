// Where a scripted tap on a named widget lands: the widget's centre in pixels, with a message when a tap
// there would not reach it (inactive, on a layer that takes no touches, covered, not interactable).
#pragma once

#include <string>

#include "engine/input/Input.h"

namespace nl {

class Scene;
class UiSystem;

WidgetLocation LocateWidget(Scene& scene, UiSystem& ui, const std::string& name);

}  // namespace nl
