// A text entry field. A click focuses it and starts text input (the on-screen keyboard on phones);
// typed text is appended (only the digits 0 to 9 with contentType "digits", up to characterLimit when
// that is above 0), Backspace removes the last character, Enter or a press anywhere else ends the edit
// and fires onEndEdit. The text is shown in textComponent and the placeholder is enabled only while the
// text is empty; onValueChanged fires after every change.
#pragma once

#include <string>

#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponentOf.h"

namespace nl {

enum class InputContentType { Standard, Digits };

class InputField : public UiComponentOf<InputField, Selectable> {
 public:
  std::string text;
  InputContentType contentType = InputContentType::Standard;
  int characterLimit = 0;  // characters (not bytes); 0: no limit
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  EventList onValueChanged;
  EventList onEndEdit;

  void SetText(const std::string& s);             // filtered and limited; notifies on change
  void SetTextWithoutNotify(const std::string& s);
  const std::string& GetText() const { return text; }
  // What typing `typed` would add (after the filter and the limit).
  std::string Accept(const std::string& typed) const;
  void Type(const std::string& utf8);  // as if typed on the keyboard
  void Backspace();

  bool IsFocused() const { return focused_; }
  void ActivateInputField();    // focus it (through the UI system, which starts text input)
  void DeactivateInputField();  // end the edit: onEndEdit

  void Awake() override { UpdateLabel(); }
  void OnEnable() override {
    Selectable::OnEnable();
    UpdateLabel();
  }
  void OnDisable() override;
  void OnPointerClick(const PointerEvent&) override { ActivateInputField(); }

  // Called by the UI system when focus moves.
  void SetFocused(bool on) { focused_ = on; }

 private:
  void UpdateLabel();
  bool focused_ = false;
};

}  // namespace nl
