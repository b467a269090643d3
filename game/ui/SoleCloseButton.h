// A close cross that steps aside while a dialog with a close control of its own is open over it, so the
// screen never shows two crosses side by side: the cross hides (picture and button) while any of the
// panels named in `dialogs` is shown. When they are all closed it comes back, if the dialog it closes
// (`owner`, its panel; none for the menu's own quit cross) is still shown. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class SoleCloseButton : public ComponentOf<SoleCloseButton> {
 public:
  static void Describe(ClassBuilder<SoleCloseButton>& b);

  std::vector<std::string> dialogs;  // panels of the dialogs that open over it (their pictures show them)
  std::string owner;                 // the panel of the dialog this cross closes; empty: always there
  bool hidden = false;               // stepped aside for an open dialog

  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<ObjectRef> panels_;  // resolved once: the panels never move in the hierarchy
  ObjectRef owner_;
};

}  // namespace nl::game
