/*
 * Edits the text of an entry field and tracks its focus. Typed or assigned text goes through the
 * filter first, then the label and placeholder are refreshed, and listeners are notified last, so
 * they see the finished state. Focus is handed to the UI system when the scene has one; otherwise
 * the flag is kept here.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace nl {

namespace {
// Splits UTF-8 into characters (a broken sequence counts as one character per byte).
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xE3 >> 4 is 14, so three bytes. A stray
    // continuation byte counts as one.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}
}  // namespace

// The limit counts what the field already holds: with a limit of 5 and "abc" present, typing
// "defg" yields "de".
std::string InputField::Accept(const std::string& typed) const {
  size_t have = Characters(text).size();
  std::string out;
  for (const std::string& ch : Characters(typed)) {
    if (characterLimit > 0 && have >= static_cast<size_t>(characterLimit)) break;
    if (ch == "\n" || ch == "\r") continue;
    if (contentType == InputContentType::Digits && !(ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')) continue;
    out += ch;
    ++have;
  }
  return out;
}

void InputField::SetTextWithoutNotify(const std::string& s) {
  // Emptied first, since the filter counts the current text against the limit.
  text.clear();
  text = Accept(s);
  UpdateLabel();
}

void InputField::SetText(const std::string& s) {
  std::string before = text;
  SetTextWithoutNotify(s);
  if (text != before) onValueChanged.Invoke(GetScene(), &Object());
}

void InputField::Type(const std::string& utf8) {
  std::string add = Accept(utf8);
  if (add.empty()) return;
  text += add;
  UpdateLabel();
  onValueChanged.Invoke(GetScene(), &Object());
}

void InputField::Backspace() {
  auto chars = Characters(text);
  if (chars.empty()) return;
  text.resize(text.size() - chars.back().size());
  UpdateLabel();
  onValueChanged.Invoke(GetScene(), &Object());
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent.Get()) t->text = text;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (UiSystem* ui = GetScene().Get<UiSystem>()) ui->Focus(this);
  else focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  if (UiSystem* ui = GetScene().Get<UiSystem>(); ui && ui->Focused() == this) {
    // Returning after this keeps onEndEdit from firing a second time below.
    ui->Focus(nullptr);  // clears the flag and fires onEndEdit
    return;
  }
  focused_ = false;
  onEndEdit.Invoke(GetScene(), &Object());
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // A field disabled in mid-edit still ends its edit.
  if (focused_) DeactivateInputField();
}

}  // namespace nl
