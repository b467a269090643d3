// The prize wheel, the watch-ad dialog, the age gate with its consent question, and the rate dialog.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/common/LevelNames.h"
#include "game/common/Links.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/services/AdMobReward.h"
#include "game/services/Age.h"
#include "game/services/PrizeWheel.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/MenuManager.h"

namespace nl::game {

namespace {

// This object is both the backdrop picture and the carrier of the PrizeWheel component, so
// renaming it affects the drawing and the spinning alike.
constexpr const char* kWheelBackdrop = "PrizeWheelFonasImage";

PrizeWheel* Wheel(Scene& scene) { return ComponentOn<PrizeWheel>(scene.Find(kWheelBackdrop)); }
// The age gate is found by tag, the wheel by object name. Either may be null, so the handlers
// below do nothing when the component is absent.
Age* AgeGate(Scene& scene) { return ComponentOn<Age>(scene.FindWithTag(names::kInternal)); }

}  // namespace

// --- the prize wheel -------------------------------------------------------------------------------------

void GameplayControls::SetWheelWidgets(bool on) {
  // Covers the wheel as it stands before a spin. "WheelText" and the prize dialog are not part of
  // it and are hidden separately in HideWheelDialog.
  Scene& scene = GetScene();
  access::SetImage(scene, kWheelBackdrop, on);
  access::SetImage(scene, "WheelImage", on);
  // The object names count from 1, not 0: "Prize1Image" and "Prize1Text" up to "Prize8Image" and
  // "Prize8Text".
  for (int k = 1; k <= 8; ++k) {
    access::SetImage(scene, "Prize" + std::to_string(k) + "Image", on);
    access::SetText(scene, "Prize" + std::to_string(k) + "Text", on);
  }
  access::SetImage(scene, "WheelArrowImage", on);
  access::SetText(scene, "WheelSpinText", on);
  access::SetButton(scene, "WheelSpinButton", on);
}

void GameplayControls::ShowWheelDialog() {
  SetWheelWidgets(true);
  // Raised here and lowered at the end of HideWheelDialog; HidePrizeDialog leaves it alone,
  // because the wheel may still be up when only the prize is dismissed.
  if (MenuManager* menu = Menu()) menu->prizeDialogActive = true;
}

void GameplayControls::SpinWheel() {
  if (PrizeWheel* wheel = Wheel(GetScene())) wheel->ActivateWheel();
}

// Takes down only the prize announcement. It is also called from HideWheelDialog, so it must stay
// harmless when no prize is showing.
void GameplayControls::HidePrizeDialog() {
  Scene& scene = GetScene();
  access::SetImage(scene, "PrizeDialog", false);
  access::SetButton(scene, "PrizeCancelButton", false);
  access::SetText(scene, "PrizeText", false);
  access::SetImage(scene, "PrizeImage", false);
}

void GameplayControls::HideWheelDialog() {
  Scene& scene = GetScene();
  SetWheelWidgets(false);
  // SetWheelWidgets does not touch this text, so without this line it could stay on screen after
  // the wheel has gone.
  access::SetText(scene, "WheelText", false);
  HidePrizeDialog();
  if (PrizeWheel* wheel = Wheel(scene)) wheel->ResetWheel();
  // Switched off a second time, after ResetWheel, so the spin button and its label end up hidden
  // whatever the reset does to them.
  access::SetButton(scene, "WheelSpinButton", false);
  access::SetText(scene, "WheelSpinText", false);
  if (MenuManager* menu = Menu()) menu->prizeDialogActive = false;
}

// --- the rewarded advert ---------------------------------------------------------------------------------

void GameplayControls::HideWatchAdButton() {
  access::SetButton(GetScene(), "ButtonTrapAd", false);
  access::SetText(GetScene(), "TextTrapTitleAd", false);
}

void GameplayControls::ShowWatchAdButton() {
  access::SetButton(GetScene(), "ButtonTrapAd", true);
  access::SetText(GetScene(), "TextTrapTitleAd", true);
}

// Must list the same four objects as HideDialogWatchAd, since the two do not share a setter; a
// widget added to one alone would never appear or never go away.
void GameplayControls::ShowDialogWatchAd() {
  Scene& scene = GetScene();
  access::SetImage(scene, "DialogWatchAd", true);
  access::SetText(scene, "TextWatchAd", true);
  access::SetButton(scene, "ButtonWatchAdNo", true);
  access::SetButton(scene, "ButtonWatchAdYes", true);
}

void GameplayControls::HideDialogWatchAd() {
  Scene& scene = GetScene();
  access::SetImage(scene, "DialogWatchAd", false);
  access::SetText(scene, "TextWatchAd", false);
  access::SetButton(scene, "ButtonWatchAdNo", false);
  access::SetButton(scene, "ButtonWatchAdYes", false);
}

void GameplayControls::OnClickPrize() {
  // The dialog goes before the advert is asked for, so it is closed even when the level has no
  // AdMobReward component.
  HideDialogWatchAd();
  // Finds the object by its name, whereas AgeGate uses the same constant as a tag. The object
  // therefore has to carry it as both.
  if (auto* advert = ComponentOn<AdMobReward>(GetScene().Find(names::kInternal))) advert->ShowRewardedAd();
}

// --- the age gate and advert consent ---------------------------------------------------------------------

void GameplayControls::SetAgeWidgets(bool on) {
  // Showing and hiding share this one list, so an age widget added here is handled in both
  // directions. The invalid-year notice is a separate set: hiding the age dialog does not remove
  // it.
  Scene& scene = GetScene();
  access::SetImage(scene, "AgeDialog", on);
  access::SetButton(scene, "InputFieldYear", on);  // its picture and its year field
  access::SetText(scene, "AgeQuestion", on);
  access::SetText(scene, "BirthYearText", on);
  access::SetText(scene, "PlaceholderYear", on);
  access::SetButton(scene, "ConfirmButton", on);
  access::SetText(scene, "ConfirmText", on);
}

void GameplayControls::ShowDialogAge() { SetAgeWidgets(true); }
void GameplayControls::HideDialogAge() { SetAgeWidgets(false); }

// Shows the notice without closing the age dialog, so the year field is still there once
// HideInvalidYear takes the notice away.
void GameplayControls::ShowInvalidYear() {
  Scene& scene = GetScene();
  access::SetImage(scene, "DialogInvalidYear", true);
  access::SetText(scene, "TextInvalidYear", true);
  access::SetButton(scene, "ButtonInvalidYearCancel", true);
}

void GameplayControls::HideInvalidYear() {
  Scene& scene = GetScene();
  access::SetImage(scene, "DialogInvalidYear", false);
  access::SetText(scene, "TextInvalidYear", false);
  access::SetButton(scene, "ButtonInvalidYearCancel", false);
}

// Only switches the consent widgets on or off; the game title's wording is filled in by
// ShowDialogEuConsent.
void GameplayControls::SetConsentWidgets(bool on) {
  Scene& scene = GetScene();
  access::SetImage(scene, "EuConsentDialog", on);
  access::SetImage(scene, "EuConsentImage", on);
  // These six texts are treated alike, so another line of the question only needs its object name
  // added to this list.
  for (const char* name : {"EuConsentGameTitle", "EuConsentQuestion1", "EuConsentQuestion2", "EuConsentQuestion3",
                           "EuConsentYesText", "EuConsentNoText"})
    access::SetText(scene, name, on);
  access::SetButton(scene, "EuConsentYesButton", on);
  access::SetButton(scene, "EuConsentNoButton", on);
}

void GameplayControls::ShowDialogEuConsent() {
  SetConsentWidgets(true);
  // The title is taken from the platform at each showing, so the product name is not fixed here.
  // If the object, its Text or the platform is missing, the dialog still opens and the title keeps
  // the text it had.
  if (SceneObject* title = GetScene().Find("EuConsentGameTitle"))
    if (Text* t = title->GetComponent<Text>())
      if (Platform* platform = GetScene().Get<Platform>()) t->SetText(platform->ProductName());
}

void GameplayControls::HideDialogEuConsent() { SetConsentWidgets(false); }

// No year is passed along, so reading and judging it is up to Age.
void GameplayControls::OnClickConfirmYear() {
  if (Age* age = AgeGate(GetScene())) age->ConfirmYear();
}

// Hands the answer to Age and does not hide the dialog itself. The "No" handler differs only in
// calling ShowNotRelevantAds.
void GameplayControls::OnClickEuConsentYes() {
  if (Age* age = AgeGate(GetScene())) age->ShowRelevantAds();
}

void GameplayControls::OnClickEuConsentNo() {
  if (Age* age = AgeGate(GetScene())) age->ShowNotRelevantAds();
}

// The plus and minus handlers hold no year and check no limits of their own; the value they step
// belongs to Age.
void GameplayControls::OnClickPlusYear() {
  if (Age* age = AgeGate(GetScene())) age->PlusYear();
}

void GameplayControls::OnClickMinusYear() {
  if (Age* age = AgeGate(GetScene())) age->MinusYear();
}

// --- the rate dialog -------------------------------------------------------------------------------------

void GameplayControls::SetRateWidgets(bool on) {
  Scene& scene = GetScene();
  access::SetImage(scene, "DialogRate", on);
  access::SetText(scene, "TextRate", on);
  access::SetButton(scene, "ButtonRateNo", on);
  access::SetButton(scene, "ButtonRateYes", on);
  // The flag is set from the same `on` as the widgets, so showing and hiding cannot leave the menu
  // with a stale state. The wheel dialog, by contrast, sets its flag in its own show and hide
  // methods.
  if (MenuManager* menu = Menu()) menu->rateDialogActive = on;
}

void GameplayControls::ShowDialogRate() { SetRateWidgets(true); }
// Closing this way leaves kRated untouched; only OnClickRateYes stores it.
void GameplayControls::HideDialogRate() { SetRateWidgets(false); }

void GameplayControls::OnClickRateYes() {
  Scene& scene = GetScene();
  // Stored first: agreeing counts even when the store page cannot be opened.
  scene.GetPrefs().SetInt(std::string(keys::kRated), 1);
  // Nothing is checked after this call, so the dialog closes whether or not the page came up.
  links::Open(scene, "appUrl");
  HideDialogRate();
}

// SetWheelWidgets, SetAgeWidgets, SetConsentWidgets and SetRateWidgets are left out because they
// take a flag; bindings use the show and hide methods without arguments.
void GameplayControls::DescribeServices(ClassBuilder<GameplayControls>& b) {
  b.Operation("ShowWheelDialog", &GameplayControls::ShowWheelDialog)
      .Operation("SpinWheel", &GameplayControls::SpinWheel)
      .Operation("HidePrizeDialog", &GameplayControls::HidePrizeDialog)
      .Operation("HideWheelDialog", &GameplayControls::HideWheelDialog)
      .Operation("HideWatchAdButton", &GameplayControls::HideWatchAdButton)
      .Operation("ShowWatchAdButton", &GameplayControls::ShowWatchAdButton)
      .Operation("ShowDialogWatchAd", &GameplayControls::ShowDialogWatchAd)
      .Operation("HideDialogWatchAd", &GameplayControls::HideDialogWatchAd)
      .Operation("OnClickPrize", &GameplayControls::OnClickPrize)
      .Operation("ShowDialogAge", &GameplayControls::ShowDialogAge)
      .Operation("HideDialogAge", &GameplayControls::HideDialogAge)
      .Operation("ShowInvalidYear", &GameplayControls::ShowInvalidYear)
      .Operation("HideInvalidYear", &GameplayControls::HideInvalidYear)
      .Operation("ShowDialogEuConsent", &GameplayControls::ShowDialogEuConsent)
      .Operation("HideDialogEuConsent", &GameplayControls::HideDialogEuConsent)
      .Operation("OnClickConfirmYear", &GameplayControls::OnClickConfirmYear)
      .Operation("OnClickEuConsentYes", &GameplayControls::OnClickEuConsentYes)
      .Operation("OnClickEuConsentNo", &GameplayControls::OnClickEuConsentNo)
      .Operation("OnClickPlusYear", &GameplayControls::OnClickPlusYear)
      .Operation("OnClickMinusYear", &GameplayControls::OnClickMinusYear)
      .Operation("ShowDialogRate", &GameplayControls::ShowDialogRate)
      .Operation("HideDialogRate", &GameplayControls::HideDialogRate)
      .Operation("OnClickRateYes", &GameplayControls::OnClickRateYes);
}

}  // namespace nl::game
