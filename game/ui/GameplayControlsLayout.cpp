// The settings' second page (captions, quality following the frame rate, the left-handed layout, the
// way to the keys), the keys page and the left-handed switch, on GameplayControls. The pages replace
// one another in the same place; the settings flag on MenuManager stays set while any page shows, so
// the back key closes whichever is open. While a row of the keys page waits, the input layer holds the
// next key (or pad button) back from the game and ActionKeys hands it to TakeCapturedControl.
#include <string>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/text/GameplayTranslate.h"
#include "game/ui/ActionKeys.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/LeftHandedLayout.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

namespace {

// The toggles of the second page: the widgets of each and the stored key it shows, with the value read
// when the key is absent. Captions and the quality watcher store their own keys when switched.
struct PageToggle {
  // The name of the toggle's object, the ending shared by its other widgets, and its preference
  // key. An ending of "Captions" leads to "BackgroundCaptions", "CheckmarkCaptions" and
  // "LabelCaptions".
  std::string_view toggle, part, key;
  int absent;
};
// The keys and absent values have to agree with those the click handlers use. OnClickCaptions
// treats a missing key as off and OnClickAutoQuality as on, which is the 0 and 1 here; if they
// differed, the page would show one state and the handler would start from another.
constexpr PageToggle kPageToggles[] = {{"ToggleCaptions", "Captions", "orvik_captions", 0},
                                       {"ToggleAutoQuality", "AutoQuality", "orvik_autoQuality", 1},
                                       {"ToggleLeftHanded", "LeftHanded", keys::kLeftHanded, 0}};

// Finds a component of type T by object name; callers test the result for null before using it.
template <class T>
T* Named(Scene& scene, std::string_view name) {
  return ComponentOn<T>(scene.Find(name));
}

GameplayTranslate* Texts(Scene& scene) { return ComponentOn<GameplayTranslate>(scene.FindWithTag(names::kInternal)); }

// Looks a text up in the catalogue. Without a catalogue the key itself comes back, so the player
// sees a key name and not an empty line.
std::string Say(Scene& scene, std::string_view key) {
  GameplayTranslate* texts = Texts(scene);
  return texts ? texts->Text(key) : std::string(key);
}

// Replaces the first occurrence only, and returns the text unchanged when the placeholder is not
// in it. A translation may therefore leave a placeholder out, but a second copy of it would stay
// visible.
std::string Replace(std::string s, std::string_view what, const std::string& with) {
  if (const size_t at = s.find(what); at != std::string::npos) s.replace(at, what.size(), with);
  return s;
}

// A control as the keys page writes it: pad buttons without their "Pad " under the Gamepad heading.
std::string Shown(const std::string& control, bool pad) { return pad && control.size() > 4 ? control.substr(4) : control; }

// Builds the numbered widget names of the keys page: "TextKey" and 3 give "TextKey3". Rows count
// from 0.
std::string Name(std::string_view prefix, int row) { return std::string(prefix) + std::to_string(row); }

// The number of rows follows the table of bindable actions. An action added there needs widgets in
// the scene with the next number, or its row will not be seen.
constexpr int kRows = static_cast<int>(kBindableActions.size());

}  // namespace

// --- the second page ----------------------------------------------------------------------------------

void GameplayControls::SetSettingsMoreWidgets(bool on) {
  // Switches the second page's widgets and nothing else. The toggles' states are set by
  // ShowSettingsMore, and the open flag is left to the methods that open or close the dialog.
  Scene& scene = GetScene();
  access::SetImage(scene, "DialogSettingsMore", on);
  access::SetButton(scene, "ButtonSettingsMoreNo", on);
  access::SetButton(scene, "ButtonSettingsMoreBack", on);
  access::SetText(scene, "TextSettingsMoreTitle", on);
  for (const PageToggle& t : kPageToggles) {
    access::SetButton(scene, t.toggle, on);
    access::SetImage(scene, "Background" + std::string(t.part), on);
    access::SetImage(scene, "Checkmark" + std::string(t.part), on);
    access::SetText(scene, "Label" + std::string(t.part), on);
  }
  access::SetButton(scene, "ButtonKeys", on);
  access::SetText(scene, "TextKeys", on);
}

// Reached from the first page and, through HideDialogKeys, from the keys page. It therefore hides
// both of the others before showing its own widgets, and need not know where it was called from.
void GameplayControls::ShowSettingsMore() {
  Scene& scene = GetScene();
  SetSettingsWidgets(false);
  SetKeysWidgets(false);
  SetSettingsMoreWidgets(true);
  const Prefs& prefs = scene.GetPrefs();
  for (const PageToggle& t : kPageToggles)
    if (Toggle* toggle = Named<Toggle>(scene, t.toggle)) {
      const std::string key(t.key);
      // A key that was never stored falls back to the row's absent value, so on a fresh store the
      // auto quality toggle shows on and the other two show off. Setting without notifying keeps
      // this from running the click handlers, which would store the values.
      toggle->SetIsOnWithoutNotify((prefs.HasKey(key) ? prefs.GetInt(key) : t.absent) != 0);
    }
  access::SetButton(scene, "ButtonQuit", false);  // the dialog's own cross closes it
  if (MenuManager* menu = Menu()) menu->settingsDialogActive = true;
}

// Goes back to the first page instead of closing the dialog; ShowDialogSettings fills that page in
// again and keeps the open flag set.
void GameplayControls::HideSettingsMore() {
  SetSettingsMoreWidgets(false);
  ShowDialogSettings();
}

// Stores the toggle's state and applies it to the layout at once. A missing toggle counts as off
// here, whereas the captions and auto quality handlers flip the stored value in that case.
void GameplayControls::OnClickLeftHanded() {
  Scene& scene = GetScene();
  const Toggle* t = Named<Toggle>(scene, "ToggleLeftHanded");
  const bool on = t && t->IsOn();
  scene.GetPrefs().SetInt(std::string(keys::kLeftHanded), on ? 1 : 0);
  // The choice is already stored, so a scene whose Canvas has no LeftHandedLayout still remembers
  // it.
  if (LeftHandedLayout* layout = Named<LeftHandedLayout>(scene, "Canvas")) layout->Apply(on);
}

// --- the keys page ------------------------------------------------------------------------------------

void GameplayControls::SetKeysWidgets(bool on) {
  // Switches the page's frame, its scroll view and the numbered rows. The row texts come from
  // RefreshKeyRows and the message from SetKeysMessage, so showing the page needs those calls as
  // well.
  Scene& scene = GetScene();
  access::SetImage(scene, "DialogKeys", on);
  access::SetButton(scene, "ButtonKeysNo", on);
  access::SetButton(scene, "ButtonKeysBack", on);
  access::SetText(scene, "TextKeysTitle", on);
  access::SetText(scene, "TextKeysKeyboard", on);
  access::SetText(scene, "TextKeysGamepad", on);
  access::SetImage(scene, "ScrollViewKeys", on);
  if (SceneObject* view = scene.Find("ScrollViewKeys"))
    for (ScrollRect* s : view->GetComponents<ScrollRect>()) s->SetEnabled(on);
  access::SetImage(scene, "ViewportKeys", on);
  for (int i = 0; i < kRows; ++i) {
    access::SetText(scene, Name("TextKeyAction", i), on);
    // Each row has a keyboard and a pad column, with a button and a text in each. Row 0 gives
    // "ButtonKey0", "TextKey0", "ButtonPad0" and "TextPad0".
    for (std::string_view p : {"Key", "Pad"}) {
      access::SetButton(scene, Name("Button" + std::string(p), i), on);
      access::SetText(scene, Name("Text" + std::string(p), i), on);
    }
  }
  access::SetButton(scene, "Scrollbar VerticalKeys", on);
  access::SetSelectable(scene, "Scrollbar VerticalKeys", on);
  access::SetImage(scene, "HandleKeys", on);
  access::SetButton(scene, "ButtonKeysReset", on);
  access::SetText(scene, "TextKeysReset", on);
  access::SetText(scene, "TextKeysMessage", on);
}

// Rewrites both columns of every row from the current bindings and the waiting state. It has to be
// called after either changes, since the texts do not follow by themselves.
void GameplayControls::RefreshKeyRows() {
  Scene& scene = GetScene();
  const Input* input = scene.Get<Input>();
  for (int i = 0; i < kRows; ++i) {
    const std::string action(kBindableActions[i].name);
    for (const bool pad : {false, true}) {
      std::string shown;
      // Only the one cell that is waiting shows dots. When nothing is waiting keysListeningRow is
      // -1, which matches no row, so it does not matter what keysListeningPad was left at.
      if (i == keysListeningRow && pad == keysListeningPad) {
        shown = "...";
      } else if (input) {
        // Several controls for one action are joined with commas: "W" and "Up" read "W, Up". In
        // the pad column Shown first cuts four characters, so "Pad A" reads "A".
        for (const std::string& c : input->Bindings().ControlsOf(action, pad ? ControlKind::Gamepad : ControlKind::Keyboard))
          shown += (shown.empty() ? "" : ", ") + Shown(c, pad);
      }
      // An action with nothing bound, or a scene without an Input service, shows a dash instead of
      // an empty button.
      if (shown.empty()) shown = "-";
      if (Text* t = Named<Text>(scene, Name(pad ? "TextPad" : "TextKey", i))) t->SetText(shown);
    }
  }
}

// Keeps the text in keysMessage, which DescribeLayout registers as a field, as well as writing it
// to the widget. The field is updated even if the widget is missing.
void GameplayControls::SetKeysMessage(const std::string& text) {
  keysMessage = text;
  if (Text* t = Named<Text>(GetScene(), "TextKeysMessage")) t->SetText(text);
}

// Ends the wait on both sides: the row here and the capture in the input layer. It does not
// redraw, so a caller that leaves the page open must call RefreshKeyRows afterwards or the dots
// would remain.
void GameplayControls::StopKeyCapture() {
  keysListeningRow = -1;
  if (Input* input = GetScene().Get<Input>()) input->StopCapture();
}

// Opens the keys page in place of the other two. The capture is stopped before the rows are drawn,
// so a wait left over from earlier cannot show up as dots, and the message line starts empty.
void GameplayControls::ShowDialogKeys() {
  SetSettingsWidgets(false);
  SetSettingsMoreWidgets(false);
  SetKeysWidgets(true);
  StopKeyCapture();
  RefreshKeyRows();
  SetKeysMessage("");
  access::SetButton(GetScene(), "ButtonQuit", false);
  if (MenuManager* menu = Menu()) menu->settingsDialogActive = true;
}

// Ends a pending capture before leaving, so that the next key is not held back for a page that is
// gone, then returns to the second page.
void GameplayControls::HideDialogKeys() {
  StopKeyCapture();
  SetKeysWidgets(false);
  ShowSettingsMore();
}

// Starts waiting for a keyboard key for one row. Clicking another row while one waits moves the
// wait there, because the row is overwritten and the redraw restores the first row's bindings.
void GameplayControls::OnClickBindKey(int row) {
  if (row < 0 || row >= kRows) return;
  Scene& scene = GetScene();
  Input* input = scene.Get<Input>();
  if (!input) return;
  // Row and column are set before RefreshKeyRows runs, since that is where it learns which cell
  // shows the dots.
  keysListeningRow = row;
  keysListeningPad = false;
  input->CaptureNextControl(ControlKind::Keyboard);
  RefreshKeyRows();
  SetKeysMessage(Replace(Say(scene, "keysPressKeyText"), "{action}", Say(scene, kBindableActions[row].label)));
}

// The pad counterpart of OnClickBindKey: it marks the other column, asks for a Gamepad control and
// uses the pad's prompt.
void GameplayControls::OnClickBindPad(int row) {
  if (row < 0 || row >= kRows) return;
  Scene& scene = GetScene();
  Input* input = scene.Get<Input>();
  if (!input) return;
  keysListeningRow = row;
  keysListeningPad = true;
  input->CaptureNextControl(ControlKind::Gamepad);
  RefreshKeyRows();
  SetKeysMessage(Replace(Say(scene, "keysPressPadText"), "{action}", Say(scene, kBindableActions[row].label)));
}

// Receives the control caught for the waiting row and tries to bind it. A call while no row is
// waiting does nothing, because keysListeningRow is then -1.
void GameplayControls::TakeCapturedControl(const std::string& control) {
  // The row is copied first because StopKeyCapture below resets the field to -1, and the binding
  // still needs it.
  const int row = keysListeningRow;
  if (row < 0 || row >= kRows) return;
  Scene& scene = GetScene();
  Input* input = scene.Get<Input>();
  StopKeyCapture();
  if (!input) return;
  const KeyBindings::BindResult r = input->Bindings().Bind(std::string(kBindableActions[row].name), control);
  if (r.ok) {
    // Only a successful binding is stored; a refused one changes no preference.
    ActionKeys::Store(*input, scene.GetPrefs());
    SetKeysMessage("");
  } else if (r.reserved) {
    // The back key (or another fixed one) leaves the row as it was.
    SetKeysMessage(Replace(Say(scene, "keysFixedText"), "{key}", control));
  } else {
    // The result names the conflicting action, and its label is looked up so that the message
    // shows the player's wording. If no bindable action has that name, the label stays empty.
    std::string label;
    for (const BindableAction& a : kBindableActions)
      if (a.name == r.conflict) label = Say(scene, a.label);
    SetKeysMessage(Replace(Replace(Say(scene, "keysTakenText"), "{key}", control), "{action}", label));
  }
  // Needed after a refusal as well as a success, because the waiting cell still shows dots.
  RefreshKeyRows();
}

// The wait is cancelled even when there is no Input service to reset. After the reset the default
// bindings are stored too, so that they replace the earlier choice in the preferences.
void GameplayControls::OnClickResetKeys() {
  Scene& scene = GetScene();
  Input* input = scene.Get<Input>();
  StopKeyCapture();
  if (!input) return;
  input->Bindings().ResetToDefaults();
  ActionKeys::Store(*input, scene.GetPrefs());
  RefreshKeyRows();
  SetKeysMessage(Say(scene, "keysResetText"));
}

void GameplayControls::DescribeLayout(ClassBuilder<GameplayControls>& b) {
  // The capture state is registered as fields, next to the operations that change it.
  b.Field("keysListeningRow", &GameplayControls::keysListeningRow)
      .Field("keysListeningPad", &GameplayControls::keysListeningPad)
      .Field("keysMessage", &GameplayControls::keysMessage);
  b.Operation("ShowSettingsMore", &GameplayControls::ShowSettingsMore)
      .Operation("HideSettingsMore", &GameplayControls::HideSettingsMore)
      .Operation("ShowDialogKeys", &GameplayControls::ShowDialogKeys)
      .Operation("HideDialogKeys", &GameplayControls::HideDialogKeys)
      .Operation("OnClickLeftHanded", &GameplayControls::OnClickLeftHanded)
      .Operation("OnClickBindKey", &GameplayControls::OnClickBindKey)
      .Operation("OnClickBindPad", &GameplayControls::OnClickBindPad)
      .Operation("OnClickResetKeys", &GameplayControls::OnClickResetKeys);
}

}  // namespace nl::game
