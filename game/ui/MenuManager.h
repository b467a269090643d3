// The menu controller, on the object named and tagged "Internal": lowers the render resolution of large
// screens when it is created, writes the first-launch defaults and shows the loading screen at its first
// frame, switches between the six UI layers, shows and hides the Open and Hide action buttons, applies
// the sound and graphics quality settings, and watches the back and Home keys every frame. It holds the
// open flags of the menu dialogs; each dialog's own show and hide operations set and clear its flag.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace nl {
class Canvas;
}  // namespace nl

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class MenuManager : public ComponentOf<MenuManager> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<MenuManager>& b);

  Ref<Canvas> canvasGameplay;  // level: the heads-up display of a run
  Ref<Canvas> canvasMenu;      // level: the main menu
  Ref<Canvas> canvasSucess;    // level: the success screen
  Ref<Canvas> canvasFail;      // level: the failure screen
  Ref<Canvas> canvasTask;      // level: the task list
  Ref<Canvas> canvasSeifas;    // level: the safe keypad
  Sprite soundOn;              // level: the sound button's two pictures
  Sprite soundOff;
  bool deaktyvuotiUzklanda = false;  // the loading screen was dismissed at the first frame
  bool languageDialogActive = false;
  bool settingsDialogActive = false;
  bool rateDialogActive = false;
  bool quitDialogActive = false;  // the quit dialog or the in-run quit-to-menu dialog
  bool qualityDialogActive = false;
  bool prizeDialogActive = false;
  ObjectRef hideButton;  // level: the Hide action button (a button with its picture)
  ObjectRef openButton;  // level: the Open action button
  int currentScreenWidth = 0;  // the screen read at creation, in landscape terms
  int currentScreenHeight = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ActivateCanvasMenu();
  void ActivateCanvasGameplay();
  void ShowOpen();
  void HideOpen();
  void ShowHide();
  void HideHide();
  void ActivateSoundOnSprite();
  void ActivateSoundOffSprite();

  // Graphics quality in full: preset, stored level, bloom on both cameras, the ghost's particles, fog.
  void SetQuality();  // the stored level; a value outside 0..5 applies nothing
  void SetQsFastest();
  void SetQsFast();
  void SetQsSimple();
  void SetQsGood();
  void SetQsBeautiful();
  void SetQsFantastic();

  // True (remembering the new size, as reported) when the screen size differs from the one kept.
  bool ResolutionChange();

  // The size the screen set-up asks for on a landscape screen of width x height, or the same size
  // when it is left alone (800 pixels wide or less).
  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };
  static Size LoweredResolution(int width, int height);

  // What the back key does for a set of open flags, as the names of the handlers it calls, in order.
  // During a run it offers the way back to the menu (pausing the run) rather than quitting the game
  // over a ghost that keeps moving.
  struct DialogFlags {
    bool language = false, settings = false, rate = false, quit = false, quality = false, prize = false;
    bool quitToMenu = false;  // the quit flag belongs to the in-run quit-to-menu dialog
    bool running = false;     // a run is on screen and not paused or over
  };
  static std::vector<std::string> BackKeyCalls(const DialogFlags& flags);
  // What the Home key calls, in order.
  static std::vector<std::string> HomeKeyCalls();
  DialogFlags Flags() const {
    return {languageDialogActive, settingsDialogActive, rateDialogActive, quitDialogActive, qualityDialogActive,
            prizeDialogActive};
  }

 private:
  void SetUpScreen();
  bool RunInProgress();
  void SetCanvases(Canvas* on);
  void SetActionButton(const ObjectRef& button, bool on);
  void CallDialogHandlers(const std::vector<std::string>& names);
  void SetSoundSprite(const Sprite& sprite, float volume);
  void SetLoadingScreen(bool on);
};

}  // namespace nl::game
