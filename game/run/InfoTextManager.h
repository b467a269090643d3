// The timed information line of the gameplay screen, on the controller object "Internal": a message
// shown with ShowText stays `timeToShow` seconds after it was last shown, then the text "TextInfo" is
// disabled. A new message replaces the one on screen and restarts its time. Main thread.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nl {
class Text;
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class InfoTextManager : public ComponentOf<InfoTextManager> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<InfoTextManager>& b);

  Ref<Text> infoTextField;  // "TextInfo", looked up at the first frame
  bool isShowing = false;
  float timeCurrent = 0;  // clock seconds at which the current message was shown
  float timeToShow = 2;   // seconds a message stays; the level may change it

  // Before the player controller's first frame: its reset of a run shows a message here.
  int ExecutionOrder() const override { return -100; }
  void Start() override;
  void Update() override;

  // Shows `textToShow` now, replacing any message on screen.
  void ShowText(const std::string& textToShow);
};

}  // namespace nl::game
