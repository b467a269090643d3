// The menu's dialogs on GameplayControls: the quit question, settings (sound, quality, language, dark
// mode, version and links) and More Games. Each dialog is a set of named widgets switched on and off;
// those with an open flag on MenuManager set it when shown and clear it when hidden, for the back key.
// A link whose address is missing from the game's links file, or is not a plain web address, has its
// button hidden rather than offering a button that does nothing.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Light.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/common/Links.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/GraphicsQuality.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

namespace {

constexpr float kDarkModeLight = 0.13f;  // the moon while dark mode is switched on in a dialog
constexpr float kNormalLight = 0.55f;

// One row of the More Games list: the scene object names of a title's button and label, and the
// key under which links::Address looks up its address. The link is a key, not an address, so
// changing where a title leads needs no change here.
struct MoreGamesTitle {
  std::string_view button;
  std::string_view label;
  std::string_view link;
};
// SetMoreGamesWidgets walks this table to decide which titles show, while the OnClickMoreGames
// handlers further down repeat the same link keys to open them. A key changed in one place must be
// changed in the other, or a button would be shown on the strength of one address and open a
// different one.
constexpr std::array<MoreGamesTitle, 5> kMoreGames = {{{"ButtonNimbrel", "TextNimbrel", "nimbrelUrl"},
                                                       {"ButtonOstwick", "TextOstwick", "ostwickUrl"},
                                                       {"ButtonCalvane", "TextCalvane", "calvaneUrl"},
                                                       {"ButtonPeriwen", "TextPeriwen", "periwenUrl"},
                                                       {"ButtonSolvary", "TextSolvary", "solvaryUrl"}}};

// Looks an object up by name and returns its component of type T. The result may be null, so
// callers test it before use; a level without the widget then skips that step.
template <class T>
T* Named(Scene& scene, std::string_view name) {
  return ComponentOn<T>(scene.Find(name));
}

// Enables or disables the components of type T on the named object, for types that the access
// helpers used here are not called for, such as ScrollRect. An object that is not in the scene is
// skipped.
template <class T>
void Switch(Scene& scene, std::string_view name, bool on) {
  // GetComponents is walked rather than taking one component, so an object carrying two of the
  // same type has both switched.
  if (SceneObject* o = scene.Find(name))
    for (T* c : o->GetComponents<T>()) c->SetEnabled(on);
}

// Switches the quit question's widgets together, so that showing and hiding cannot drift apart. It
// leaves the open flag alone; ShowQuitDialog and HideQuitDialog set that themselves.
void SetQuitWidgets(Scene& scene, bool on) {
  access::SetImage(scene, "DialogQuit", on);
  access::SetButton(scene, "ButtonQuitNo", on);
  access::SetButton(scene, "ButtonQuitYes", on);
  access::SetText(scene, "TextQuit", on);
}

// Writes the content of a text widget. Not to be confused with access::SetText, which takes a bool
// in the same position and switches the widget on or off.
void SetText(Scene& scene, std::string_view name, const std::string& value) {
  if (Text* t = Named<Text>(scene, name)) t->SetText(value);
}

// A link's button is shown only when there is an address to open.
void SetLinkButton(Scene& scene, std::string_view button, std::string_view link, bool on) {
  // The address is looked up only when the button is to be shown: with on false the && stops
  // early, so hiding works whatever the links file holds.
  access::SetButton(scene, button, on && links::Address(link).has_value());
}

}  // namespace

// --- quit ---------------------------------------------------------------------------------------------

void GameplayControls::ShowQuitDialog() {
  // The widgets are switched whether or not a MenuManager exists; only the back key's flag depends
  // on it.
  SetQuitWidgets(GetScene(), true);
  if (MenuManager* menu = Menu()) menu->quitDialogActive = true;
}

// Undoes ShowQuitDialog in full. The widgets and the flag have to change together, or the back key
// would act on a dialog that is no longer shown.
void GameplayControls::HideQuitDialog() {
  SetQuitWidgets(GetScene(), false);
  if (MenuManager* menu = Menu()) menu->quitDialogActive = false;
}

void GameplayControls::OnClickQuitYes() {
  Scene& scene = GetScene();
  // Nothing the player did in this session may be lost by leaving from the quit question.
  scene.GetPrefs().Save();
  // Without a Platform service the request to quit is skipped, but the preferences have been saved
  // by then.
  if (Platform* platform = scene.Get<Platform>()) platform->Quit();
}

// --- settings -----------------------------------------------------------------------------------------

void GameplayControls::SetSettingsWidgets(bool on) {
  // Switches the first settings page only. It does not touch settingsDialogActive or the menu's
  // ButtonQuit, because ShowSettingsMore and ShowDialogKeys also call it with false to swap pages
  // while the dialog as a whole stays open.
  Scene& scene = GetScene();
  access::SetImage(scene, "DialogSettings", on);
  for (std::string_view b : {"ButtonSettingsNo", "ButtonSound", "ButtonBatterySaver"}) access::SetButton(scene, b, on);
  access::SetText(scene, "TextBatterySaver", on);
  access::SetButton(scene, "ButtonLanguage", on);
  // The link buttons go through SetLinkButton, so with on true they can still end up hidden. The
  // other widgets here follow the flag directly.
  SetLinkButton(scene, "ButtonFb", "fbLink", on);
  SetLinkButton(scene, "ButtonTwitter", "twitterLink", on);
  access::SetText(scene, "TextAppVersion", on);
  access::SetText(scene, "TextResolution", on);
  access::SetText(scene, "TextQuality", on);
  SetLinkButton(scene, "ButtonPrivacyPolicy", "privacyPolicyLink", on);
  // The label repeats the test made for its button, so the words do not stay behind when the
  // button is hidden for want of an address.
  access::SetText(scene, "TextPrivacyPolicy", on && links::Address("privacyPolicyLink").has_value());
  // A toggle is made of several scene objects: the clickable part, its background, its checkmark
  // and its label. Each has to be switched, or a piece of it would stay on screen.
  access::SetButton(scene, "ToggleDarkMode", on);
  access::SetImage(scene, "BackgroundDarkMode", on);
  access::SetImage(scene, "CheckmarkDarkMode", on);
  access::SetText(scene, "LabelDarkMode", on);
  access::SetButton(scene, "ButtonSettingsMore", on);
  access::SetText(scene, "TextSettingsMore", on);
}

// Opens the first page and refreshes what it displays from the platform and the stored
// preferences. HideSettingsMore calls it too, on the way back from the second page, so it must
// give the right result when the dialog is already open.
void GameplayControls::ShowDialogSettings() {
  Scene& scene = GetScene();
  SetSettingsWidgets(true);
  // The product name and version are joined with one space: "Name" and "1.0" give "Name 1.0".
  // Without a Platform the widget keeps the text it had.
  if (const Platform* platform = scene.Get<Platform>())
    SetText(scene, "TextAppVersion", platform->ProductName() + " " + platform->Version());
  const Prefs& prefs = scene.GetPrefs();
  // The toggle is set without notifying, so that showing the stored state does not count as a
  // click and run OnClickDarkMode.
  if (Toggle* dark = Named<Toggle>(scene, "ToggleDarkMode"))
    dark->SetIsOnWithoutNotify(prefs.GetInt(std::string(keys::kDarkMode)) != 0);
  ShowCaptionToggles();
  // The level names are the same in every language.
  const int level = prefs.GetInt(std::string(keys::kQualityLevel));
  std::string quality = "Quality: ";
  // The stored level is checked against the table before it is used as an index. A value of -1, or
  // one equal to the table's size, leaves the line as "Quality: " with no name.
  if (level >= 0 && level < static_cast<int>(kQualityLevels.size())) quality += kQualityLevels[level].name;
  SetText(scene, "TextQuality", quality);
  // The menu's own cross would sit beside the dialog's: the dialog's closes it.
  access::SetButton(scene, "ButtonQuit", false);
  if (MenuManager* menu = Menu()) menu->settingsDialogActive = true;
}

// Closes the dialog from whichever page is showing, which is why it clears the three pages without
// asking which one is open. HideSettingsMore and HideDialogKeys, by contrast, only step back one
// page.
void GameplayControls::HideDialogSettings() {
  SetSettingsWidgets(false);
  // Every page of the dialog closes with it.
  SetSettingsMoreWidgets(false);
  SetKeysWidgets(false);
  // A row of the keys page may still be waiting for a key. Without this the input layer would go
  // on holding back the next key press after the dialog had gone.
  StopKeyCapture();
  // Gives back the menu's own cross, which the settings pages switch off when they open.
  access::SetButton(GetScene(), "ButtonQuit", true);
  if (MenuManager* menu = Menu()) menu->settingsDialogActive = false;
}

// Flips the stored sound setting between 1 and 0 and has the menu show the matching sprite. The
// value is read once, before either branch writes, so one click makes one change: 1 becomes 0 and
// stops there. A stored value other than 0 or 1 is left as it is.
void GameplayControls::OnSoundClick() {
  Prefs& prefs = GetScene().GetPrefs();
  const std::string key(keys::kSoundEnabled);
  MenuManager* menu = Menu();
  const int sound = prefs.GetInt(key);
  if (sound == 1) {
    prefs.SetInt(key, 0);
    if (menu) menu->ActivateSoundOffSprite();
  } else if (sound == 0) {
    prefs.SetInt(key, 1);
    if (menu) menu->ActivateSoundOnSprite();
  }
}

// Shared by the settings toggle and the one in the sensitivity dialog, which differ only in the
// widget's name. It reads the toggle's state instead of flipping the stored value, so it has to
// run after the toggle has changed.
void GameplayControls::ApplyDarkModeToggle(std::string_view toggle) {
  Scene& scene = GetScene();
  Toggle* t = Named<Toggle>(scene, toggle);
  // With no such toggle in the scene this counts as off: the light goes to 0.55 and 0 is stored.
  const bool on = t && t->IsOn();
  // The light changes at once, and the choice is stored on the next line even in a scene that has
  // no such light.
  if (Light* moon = Named<Light>(scene, "Directional Light")) moon->intensity = on ? kDarkModeLight : kNormalLight;
  scene.GetPrefs().SetInt(std::string(keys::kDarkMode), on ? 1 : 0);
}

void GameplayControls::OnClickDarkMode() { ApplyDarkModeToggle("ToggleDarkMode"); }

// --- links --------------------------------------------------------------------------------------------

void GameplayControls::OnFbClick() { links::Open(GetScene(), "fbLink"); }
// The link handlers pass the same keys that SetSettingsWidgets and kMoreGames use to decide
// whether the buttons are shown.
void GameplayControls::OnTwitterClick() { links::Open(GetScene(), "twitterLink"); }
void GameplayControls::OnClickPrivacyPolicy() { links::Open(GetScene(), "privacyPolicyLink"); }
void GameplayControls::OnClickMoreGamesNimbrel() { links::Open(GetScene(), "nimbrelUrl"); }
void GameplayControls::OnClickMoreGamesOstwick() { links::Open(GetScene(), "ostwickUrl"); }
void GameplayControls::OnClickMoreGamesCalvane() { links::Open(GetScene(), "calvaneUrl"); }
void GameplayControls::OnClickMoreGamesPeriwen() { links::Open(GetScene(), "periwenUrl"); }
void GameplayControls::OnClickMoreGamesSolvary() { links::Open(GetScene(), "solvaryUrl"); }

// --- More Games ---------------------------------------------------------------------------------------

void GameplayControls::SetMoreGamesWidgets(bool on) {
  // Switches the whole More Games view, including the parts of its scroll view. Unlike the quit
  // and settings dialogs it has no flag on MenuManager to keep in step.
  Scene& scene = GetScene();
  access::SetImage(scene, "DialogMoreGames", on);
  access::SetButton(scene, "ButtonMoreGamesNo", on);
  access::SetImage(scene, "ScrollViewMoreGames", on);
  // The scroll view's image and its ScrollRect are separate components, so scrolling has to be
  // switched apart from the picture.
  Switch<ScrollRect>(scene, "ScrollViewMoreGames", on);
  access::SetImage(scene, "ViewportMoreGames", on);
  for (const MoreGamesTitle& title : kMoreGames) {
    // Worked out once per title and used for both button and label, so the two appear or stay away
    // together. With on false it is false for every title.
    const bool shown = on && links::Address(title.link).has_value();
    access::SetButton(scene, title.button, shown);
    access::SetText(scene, title.label, shown);
  }
  access::SetButton(scene, "Scrollbar VerticalMoreGames", on);
  access::SetSelectable(scene, "Scrollbar VerticalMoreGames", on);
  access::SetImage(scene, "HandleMoreGames", on);
}

void GameplayControls::OnClickMoreGames() { SetMoreGamesWidgets(true); }
void GameplayControls::OnClickNoMoreGames() { SetMoreGamesWidgets(false); }

// Registers the handlers under string names. The strings are separate from the C++ names, so
// renaming a method here does not rename what is registered.
void GameplayControls::DescribeDialogs(ClassBuilder<GameplayControls>& b) {
  b.Operation("ShowQuitDialog", &GameplayControls::ShowQuitDialog)
      .Operation("HideQuitDialog", &GameplayControls::HideQuitDialog)
      .Operation("OnClickQuitYes", &GameplayControls::OnClickQuitYes)
      .Operation("ShowDialogSettings", &GameplayControls::ShowDialogSettings)
      .Operation("HideDialogSettings", &GameplayControls::HideDialogSettings)
      .Operation("OnSoundClick", &GameplayControls::OnSoundClick)
      .Operation("OnClickDarkMode", &GameplayControls::OnClickDarkMode)
      .Operation("OnFbClick", &GameplayControls::OnFbClick)
      .Operation("OnTwitterClick", &GameplayControls::OnTwitterClick)
      .Operation("OnClickPrivacyPolicy", &GameplayControls::OnClickPrivacyPolicy)
      .Operation("OnClickMoreGames", &GameplayControls::OnClickMoreGames)
      .Operation("OnClickNoMoreGames", &GameplayControls::OnClickNoMoreGames)
      .Operation("OnClickMoreGamesNimbrel", &GameplayControls::OnClickMoreGamesNimbrel)
      .Operation("OnClickMoreGamesOstwick", &GameplayControls::OnClickMoreGamesOstwick)
      .Operation("OnClickMoreGamesCalvane", &GameplayControls::OnClickMoreGamesCalvane)
      .Operation("OnClickMoreGamesPeriwen", &GameplayControls::OnClickMoreGamesPeriwen)
      .Operation("OnClickMoreGamesSolvary", &GameplayControls::OnClickMoreGamesSolvary);
}

}  // namespace nl::game
