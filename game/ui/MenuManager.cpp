/*
 * Runs the menu from three engine callbacks. Awake clears the dialog flags and sets the
 * resolution, Start brings the scene into line with the stored preferences, and Update turns back
 * and Home presses into dialog calls. The key logic is split in two: static functions map the open
 * flags to handler names, and CallDialogHandlers looks those names up on the GameplayControls of
 * the same "Internal" object. Preferences are the shared state, so in Start the defaults must be
 * written before the settings are read and applied.
 */
#include "game/ui/MenuManager.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/run/PlayerManager.h"
#include "game/services/AppReview.h"
#include "game/text/GameplayTranslate.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/GraphicsQuality.h"

namespace nl::game {

namespace {

constexpr float kReferenceWidth = 1280;  // the UI layouts' width
constexpr float kMidScreenScale = 0.8f;  // screens between 800 and 1280 wide
constexpr float kSmallScreenWidth = 800;
constexpr float kDarkLight = 0.33f;      // the moon's intensity at start in dark mode
constexpr float kNormalLight = 0.55f;

// A string_view does not convert to std::string implicitly, hence the explicit copy.
std::string PrefKey(std::string_view k) { return std::string(k); }

// Writes only when the key is absent, so a value the player has stored, 0 included, survives later
// launches.
void SetDefault(Prefs& prefs, std::string_view key, int value) {
  if (!prefs.HasKey(PrefKey(key))) prefs.SetInt(PrefKey(key), value);
}

}  // namespace

// From 1280 up, both sides are divided by width / 1280, which keeps the aspect ratio: 1920x1080
// gives f = 1.5 and 1280x720. From 801 to 1279 both sides shrink to 80 percent with fractions cut
// off: 1024x768 becomes 819x614. A width of exactly 1280 gives f = 1 and stays the same, while
// 1279x720 drops to 1023x576.
MenuManager::Size MenuManager::LoweredResolution(int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  if (w >= kReferenceWidth) {
    const float f = w / kReferenceWidth;
    return {static_cast<int>(w / f), static_cast<int>(h / f)};
  }
  if (w > kSmallScreenWidth) return {static_cast<int>(w * kMidScreenScale), static_cast<int>(h * kMidScreenScale)};
  return {width, height};
}

// The flags are also fields a level can set; clearing all six here means the first back key press
// does not act on a dialog that was never opened.
void MenuManager::Awake() {
  languageDialogActive = settingsDialogActive = rateDialogActive = false;
  quitDialogActive = qualityDialogActive = prizeDialogActive = false;
  SetUpScreen();
}

void MenuManager::SetUpScreen() {
  Platform* platform = GetScene().Get<Platform>();
  if (!platform) return;
  // Outside landscape the two sides are exchanged, so LoweredResolution gets the landscape width:
  // a portrait 1080x1920 is kept as 1920x1080. The members hold this size from before any
  // lowering.
  if (IsLandscape(platform->Orientation())) {
    currentScreenWidth = platform->ScreenWidth();
    currentScreenHeight = platform->ScreenHeight();
  } else {
    currentScreenWidth = platform->ScreenHeight();
    currentScreenHeight = platform->ScreenWidth();
  }
  const Size lowered = LoweredResolution(currentScreenWidth, currentScreenHeight);
  // An unchanged size makes no SetResolution call, for instance at 800 wide or less, or at exactly
  // 1280.
  if (lowered != Size{currentScreenWidth, currentScreenHeight})
    platform->SetResolution(lowered.width, lowered.height);
}

void MenuManager::Start() {
  Scene& scene = GetScene();
  Prefs& prefs = scene.GetPrefs();
  ActivateCanvasMenu();

  // These come before the reads below; the light, for one, depends on the dark mode value.
  SetDefault(prefs, keys::kDifficulty, 1);
  SetDefault(prefs, keys::kTrapCount, 0);
  SetDefault(prefs, keys::kDarkMode, 0);

  if (SceneObject* moon = scene.Find("Directional Light"))
    if (Light* light = moon->GetComponent<Light>())
      light->intensity = prefs.GetInt(PrefKey(keys::kDarkMode)) != 0 ? kDarkLight : kNormalLight;

  // Runs once per set of preferences, so later launches do not overwrite the sound setting or the
  // language chosen since. Sound is stored as 1 here, ahead of the read further down, so a first
  // launch ends up with sound on.
  if (prefs.GetInt(PrefKey(keys::kFirstTime)) != 1) {
    prefs.SetInt(PrefKey(keys::kFirstTime), 1);
    prefs.SetInt(PrefKey(keys::kSoundEnabled), 1);
    SceneObject* internal = scene.Find(names::kInternal);
    if (GameplayTranslate* translate = internal ? internal->GetComponent<GameplayTranslate>() : nullptr) {
      Platform* platform = scene.Get<Platform>();
      translate->SetLanguage(GameplayTranslate::LanguageForDevice(platform ? platform->SystemLanguage() : ""));
    }
    HideOpen();
    HideHide();
  }

  // Silence and the loading screen come first. They are lifted here only if the quality test is
  // already recorded; otherwise Start leaves the loading screen up. The volume set here is
  // provisional, because the sound setting below decides it when it is 0 or 1.
  access::SetGlobalVolume(scene, 0);
  SetLoadingScreen(true);
  if (!deaktyvuotiUzklanda && prefs.GetInt(PrefKey(keys::kQualityTested)) == 1) {
    access::SetGlobalVolume(scene, 1);
    SetQuality();
    SetLoadingScreen(false);
    deaktyvuotiUzklanda = true;
  }

  // Must follow the block above, which may have raised the volume to 1: a stored 0 puts it back to
  // 0. With another value, the picture and volume stay as they were.
  const int sound = prefs.GetInt(PrefKey(keys::kSoundEnabled));
  if (sound == 1) ActivateSoundOnSprite();
  else if (sound == 0) ActivateSoundOffSprite();

  // Also covers the case where the loading screen stayed up and the stored level has not been
  // applied yet.
  SetQuality();

  // The coin counter shows the gold won so far from the start, not only once the next prize is paid.
  if (SceneObject* gold = scene.Find("TextGold"))
    if (Text* text = gold->GetComponent<Text>()) text->SetText(std::to_string(prefs.GetInt(PrefKey(keys::kGoldAll))));

  // Every fifth run started asks the store for a review.
  const int played = prefs.GetInt(PrefKey(keys::kPlayClicked));
  // 0 % 5 is 0 too, so the first test keeps a player with no runs from being asked. Counts of 5
  // and 10 ask; 4 and 6 do not.
  if (played >= 1 && played % 5 == 0)
    if (AppReview* review = ComponentOn<AppReview>(scene.FindWithTag(names::kInternal))) review->Review();
}

void MenuManager::Update() {
  Input* input = GetScene().Get<Input>();
  if (!input) return;
  if (input->GetKeyDown(Key::Back)) {
    // Flags() fills only the six dialog flags and leaves the other two false, so they are worked
    // out here, at the moment of the key press.
    DialogFlags flags = Flags();
    flags.quitToMenu = access::ImageShown(GetScene(), "DialogQuitToMenu");
    flags.running = RunInProgress();
    CallDialogHandlers(BackKeyCalls(flags));
  }
  if (input->GetKeyDown(Key::Home)) CallDialogHandlers(HomeKeyCalls());
}

std::vector<std::string> MenuManager::BackKeyCalls(const DialogFlags& f) {
  // With nothing open, back asks a question instead of closing something: the in-run dialog during
  // a run, the quit dialog otherwise.
  if (!f.language && !f.settings && !f.rate && !f.quit && !f.quality && !f.prize)
    return {f.running ? "ShowQuitDialogMenu" : "ShowQuitDialog"};
  // Language is tested first, then prize, and each returns alone. With language and settings both
  // open, one press closes only the language dialog and the next one deals with settings.
  if (f.language) return {"HideDialogTranslate"};
  if (f.prize) return {"HideWheelDialog"};
  // The quit question alone: back answers "no", for the in-run quit-to-menu dialog too (which resumes).
  if (f.quit && !f.settings && !f.rate && !f.quality) return {f.quitToMenu ? "HideQuitDialogMenu" : "HideQuitDialog"};
  // Reached only when settings, rate or quality is open. The same four calls are made whichever of
  // them it is.
  return {"HideDialogRate", "HideDialogSettings", "HideDialogTranslate", "HideQuality"};
}

// Takes no flags: the list is the same whatever is open. HideQuitDialog comes before
// ShowQuitDialog, so the quit question is the one left showing; swapping them would close it
// again.
std::vector<std::string> MenuManager::HomeKeyCalls() {
  return {"HideDialogRate", "HideDialogSettings", "HideDialogTranslate", "HideQuitDialog", "ShowQuitDialog",
          "HideQuality"};
}

// The dialogs belong to several screens whose handlers register as they are built; a handler that is not
// registered is skipped.
void MenuManager::CallDialogHandlers(const std::vector<std::string>& names) {
  Scene& scene = GetScene();
  SceneObject* internal = scene.Find(names::kInternal);
  GameplayControls* controls = internal ? internal->GetComponent<GameplayControls>() : nullptr;
  const ComponentRegistry* registry = scene.Registry();
  // Handlers are found by name through the class information, so a missing controls component or
  // registry makes the key do nothing. Only operations without an argument are called, since an
  // empty Value is all there is to pass.
  const ClassInfo* info = controls && registry ? registry->FindFor(*controls) : nullptr;
  if (!info) return;
  for (const std::string& name : names)
    if (const OperationInfo* op = info->FindOperation(name); op && op->argument == ValueKind::None)
      op->call(*controls, Value{});
}

// Every condition must hold. A missing HUD or player counts as no run, and back then offers the
// plain quit dialog.
bool MenuManager::RunInProgress() {
  Canvas* hud = canvasGameplay.Get();
  SceneObject* playerObject = GetScene().FindWithTag(names::kPlayerTag);
  PlayerManager* player = playerObject ? playerObject->GetComponent<PlayerManager>() : nullptr;
  return hud && hud->Draws() && player && player->TimerRunning() && !player->isGameOver;
}

// Switches the layer that equals `on` on and the others off, so at most one shows. Layers the
// level left unset are skipped; a null `on` matches none and turns all the set ones off.
void MenuManager::SetCanvases(Canvas* on) {
  for (const Ref<Canvas>* layer : {&canvasMenu, &canvasGameplay, &canvasSucess, &canvasFail, &canvasTask, &canvasSeifas})
    if (Canvas* c = layer->Get()) c->SetSwitches(c == on);
}

void MenuManager::ActivateCanvasMenu() { SetCanvases(canvasMenu.Get()); }
void MenuManager::ActivateCanvasGameplay() { SetCanvases(canvasGameplay.Get()); }

// Open and Hide are the buttons' names here: ShowHide makes the Hide button appear and HideHide
// removes it.
void MenuManager::SetActionButton(const ObjectRef& button, bool on) { access::SetButton(button.Get(), on); }
void MenuManager::ShowOpen() { SetActionButton(openButton, true); }
void MenuManager::HideOpen() { SetActionButton(openButton, false); }
void MenuManager::ShowHide() { SetActionButton(hideButton, true); }
void MenuManager::HideHide() { SetActionButton(hideButton, false); }

// The volume is set even when the button or its Image is missing, so sound does not depend on the
// settings screen being present.
void MenuManager::SetSoundSprite(const Sprite& sprite, float volume) {
  Scene& scene = GetScene();
  if (SceneObject* button = scene.Find("ButtonSound"))
    if (Image* img = button->GetComponent<Image>()) img->SetSprite(sprite);
  access::SetGlobalVolume(scene, volume);
}

void MenuManager::ActivateSoundOnSprite() { SetSoundSprite(soundOn, 1); }
void MenuManager::ActivateSoundOffSprite() { SetSoundSprite(soundOff, 0); }

void MenuManager::SetLoadingScreen(bool on) {
  access::SetImage(GetScene(), "LoadingUzsklanda", on);
  access::SetText(GetScene(), "LoadingText", on);
}

// Start uses this to bring back the saved level. The SetQs operations below pass a fixed level, 0
// for Fastest up to 5 for Fantastic, and applying a level also stores it, so a later SetQuality
// repeats the last pick.
void MenuManager::SetQuality() {
  const int level = GetScene().GetPrefs().GetInt(PrefKey(keys::kQualityLevel));
  ApplyQualityLevel(GetScene(), level, QualityScope::Full);
}

void MenuManager::SetQsFastest() { ApplyQualityLevel(GetScene(), 0, QualityScope::Full); }
void MenuManager::SetQsFast() { ApplyQualityLevel(GetScene(), 1, QualityScope::Full); }
void MenuManager::SetQsSimple() { ApplyQualityLevel(GetScene(), 2, QualityScope::Full); }
void MenuManager::SetQsGood() { ApplyQualityLevel(GetScene(), 3, QualityScope::Full); }
void MenuManager::SetQsBeautiful() { ApplyQualityLevel(GetScene(), 4, QualityScope::Full); }
void MenuManager::SetQsFantastic() { ApplyQualityLevel(GetScene(), 5, QualityScope::Full); }

// Remembers the new size before returning, so one change is reported once and the next call
// returns false until the size changes again.
bool MenuManager::ResolutionChange() {
  Platform* platform = GetScene().Get<Platform>();
  if (!platform) return false;
  if (currentScreenHeight == platform->ScreenHeight() && currentScreenWidth == platform->ScreenWidth()) return false;
  currentScreenHeight = platform->ScreenHeight();
  currentScreenWidth = platform->ScreenWidth();
  return true;
}

// The names repeat those in RegisterMenuComponents; a field or operation that levels use has to be
// added in both places.
void MenuManager::Describe(ClassBuilder<MenuManager>& b) {
  b.Field("canvasGameplay", &MenuManager::canvasGameplay)
      .Field("canvasMenu", &MenuManager::canvasMenu)
      .Field("canvasSucess", &MenuManager::canvasSucess)
      .Field("canvasFail", &MenuManager::canvasFail)
      .Field("canvasTask", &MenuManager::canvasTask)
      .Field("canvasSeifas", &MenuManager::canvasSeifas)
      .Field("soundOn", &MenuManager::soundOn)
      .Field("soundOff", &MenuManager::soundOff)
      .Field("hideButton", &MenuManager::hideButton)
      .Field("openButton", &MenuManager::openButton)
      .Field("languageDialogActive", &MenuManager::languageDialogActive)
      .Field("settingsDialogActive", &MenuManager::settingsDialogActive)
      .Field("rateDialogActive", &MenuManager::rateDialogActive)
      .Field("quitDialogActive", &MenuManager::quitDialogActive)
      .Field("qualityDialogActive", &MenuManager::qualityDialogActive)
      .Field("prizeDialogActive", &MenuManager::prizeDialogActive);
  b.Operation("ActivateCanvasMenu", &MenuManager::ActivateCanvasMenu)
      .Operation("ActivateCanvasGameplay", &MenuManager::ActivateCanvasGameplay)
      .Operation("ShowOpen", &MenuManager::ShowOpen)
      .Operation("HideOpen", &MenuManager::HideOpen)
      .Operation("ShowHide", &MenuManager::ShowHide)
      .Operation("HideHide", &MenuManager::HideHide)
      .Operation("ActivateSoundOnSprite", &MenuManager::ActivateSoundOnSprite)
      .Operation("ActivateSoundOffSprite", &MenuManager::ActivateSoundOffSprite)
      .Operation("SetQuality", &MenuManager::SetQuality)
      .Operation("SetQsFastest", &MenuManager::SetQsFastest)
      .Operation("SetQsFast", &MenuManager::SetQsFast)
      .Operation("SetQsSimple", &MenuManager::SetQsSimple)
      .Operation("SetQsGood", &MenuManager::SetQsGood)
      .Operation("SetQsBeautiful", &MenuManager::SetQsBeautiful)
      .Operation("SetQsFantastic", &MenuManager::SetQsFantastic);
  // Run-time state, shown by the scene dump.
  b.Field("deaktyvuotiUzklanda", &MenuManager::deaktyvuotiUzklanda)
      .Field("currentScreenWidth", &MenuManager::currentScreenWidth)
      .Field("currentScreenHeight", &MenuManager::currentScreenHeight);
}

}  // namespace nl::game
