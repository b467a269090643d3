// On the gameplay camera: the capture animation calls PauseAnimation at the pose it holds, which stops
// the camera's animation state machine there. Main thread.
#pragma once

#include "engine/core/Component.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class TriggerPauseEndAnimation : public ComponentOf<TriggerPauseEndAnimation> {
 public:
  // The operations the level's animations may call.
  static void Describe(ClassBuilder<TriggerPauseEndAnimation>& b);

  void PauseAnimation();
};

}  // namespace nl::game
