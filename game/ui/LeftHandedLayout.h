// The left-handed layout of the run's controls, on the layer object "Canvas": the pad at the bottom-right
// and the buttons on the left, each widget the exact mirror image of its place in the usual layout. The
// level lists the widgets and the rectangle each takes in the mirrored layout (the house generator
// mirrors them); the usual rectangles are the ones the widgets have when the layout is first applied.
// Apply swaps every listed widget to one layout or the other and moves the pad's touch zones with it.
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class LeftHandedLayout : public ComponentOf<LeftHandedLayout> {
 public:
  static void Describe(ClassBuilder<LeftHandedLayout>& b);

  // The mirrored layout, one entry a widget in each list (the level writes them).
  std::vector<ObjectRef> widgets;
  std::vector<Vec2> anchorMin;
  std::vector<Vec2> anchorMax;
  std::vector<Vec2> pivot;
  std::vector<Vec2> anchoredPosition;
  bool leftHanded = false;  // the layout in effect

  // Applies the stored choice ("orvik_leftHanded") at launch.
  void Start() override;
  // Puts every listed widget in the left-handed (true) or the usual (false) place and tells the pad.
  void Apply(bool left);

 private:
  struct Place {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition;
  };
  std::vector<Place> usual_;
  bool captured_ = false;
};

}  // namespace nl::game
