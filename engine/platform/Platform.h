// The application's view of the device: the window and its GL context, the screen size and orientation
// the game sees, the render resolution it may lower, the system language, product name and version,
// today's date, opening links, quitting, and going to the background and back.
//
// One Platform subsystem per scene (`scene.Get<Platform>()`), installed by InstallPlatform
// (engine/platform/PlatformModule.h):
//   Windowed   an SDL window (1280 x 720 resizable by default, --fullscreen, F11 toggles) with a GL
//              3.3 core context, or GLES 3.0 where only that exists
//   Offscreen  the same over SDL's offscreen video driver: a real GL(ES) context with no display, for
//              rendering tests; links are recorded instead of opened
//   Null       no SDL and no GL: every value is plain state a test may set (NullPlatform)
// The platform polls device events in OnPollInput (the first step of a frame) and swaps the window in
// OnPresent (the last). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/platform/FontFiles.h"
#include "engine/platform/PlatformEvents.h"

namespace nl {

class Scene;

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

inline bool IsLandscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

struct LocalDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  bool operator==(const LocalDate&) const = default;
};

enum class PlatformMode { Windowed, Offscreen, Null };

// Who the running program is: the app passes its own, so the engine names no product.
struct AppIdentity {
  std::string productName = "Game";  // window title, and the preference folder's name
  std::string organisation;           // the preference folder's parent (empty: none)
  std::string version = "0.0.0";     // "major.minor.patch"
};

struct PlatformOptions {
  PlatformMode mode = PlatformMode::Windowed;
  int windowWidth = 1280;   // pixels; the window is resizable
  int windowHeight = 720;
  bool fullscreen = false;  // desktop full screen at the display's size
  bool vsync = true;        // windowed only
  bool gles = false;        // ask for OpenGL ES 3.0 first, as phones have (desktop GL is the fallback)
  std::string prefsDir;     // overrides the preferences folder (empty: SDL_GetPrefPath)
  AppIdentity app;
  FontFiles fonts;          // the system's fonts the UI draws with
  // Windowed and offscreen: as soon as the context exists, one frame of this colour is presented (and
  // marked "first frame", engine/platform/LaunchMarks.h) while the rest of the game is built.
  std::optional<Color> loadingCard;
};

class Platform : public Subsystem {
 public:
  const std::string& ProductName() const { return options_.app.productName; }
  const std::string& Organisation() const { return options_.app.organisation; }
  const std::string& Version() const { return options_.app.version; }  // "major.minor.patch"
  const FontFiles& SystemFonts() const { return options_.fonts; }

  // --- Screen -------------------------------------------------------------------------------------
  // The screen size the game sees, in pixels: the window's drawable size, scaled down after a
  // SetResolution. The UI and touches use this size; the 3D image is rendered at it (times the quality
  // preset's render scale) and stretched over the window.
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  // The window's drawable size in pixels (what the final image is stretched to).
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }
  // Landscape when the screen is at least as wide as high, unless the device reports otherwise.
  virtual ScreenOrientation Orientation() const;
  // Lowers the render resolution to width x height and keeps the window as it is; the ratio to the
  // window is kept when the window is resized later. Sizes below 1 become 1. Full screen is the
  // player's choice (--fullscreen, F11), not the game's.
  void SetResolution(int width, int height);
  bool Fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  // A point in window coordinates (origin top-left, y down, as SDL reports the mouse; on high-density
  // displays these are points, not pixels) to screen pixels (origin bottom-left, y up).
  Vec2 WindowToScreen(Vec2 windowPoint) const;
  // A point normalised to the window (0..1 from the top-left, as SDL reports fingers) to screen pixels.
  Vec2 NormalizedToScreen(Vec2 normalized) const;

  // --- Application --------------------------------------------------------------------------------
  // The system language as an English name ("English", "German", "Japanese", ...; "Unknown").
  virtual std::string SystemLanguage() const = 0;
  virtual LocalDate Today() const = 0;
  // Hands a link to the system browser or store. False when nothing could be launched.
  virtual bool OpenURL(const std::string& url) = 0;
  // Asks the app to end after the current frame; the frame loop owner checks QuitRequested().
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  bool InBackground() const { return inBackground_; }
  // The folder for the preferences file and other user data, ending in '/'; created if absent.
  virtual std::string PrefPath() const = 0;

  // --- GL -----------------------------------------------------------------------------------------
  // True when a GL context is current on this thread (the renderer then uses its GL backend).
  virtual bool HasGlContext() const { return false; }
  // True for an OpenGL ES context (shaders then start with "#version 300 es").
  virtual bool IsGles() const { return false; }
  // Waits until the GL driver has carried out everything asked of it so far (timing a frame the way
  // a bare program does); nothing without a context.
  virtual void FinishGl() {}

  // --- Events -------------------------------------------------------------------------------------
  const std::vector<PlatformEvent>& EventsThisFrame() const { return events_; }
  void AddListener(PlatformEventListener* listener);
  void RemoveListener(PlatformEventListener* listener);

  PlatformMode Mode() const { return mode_; }

 protected:
  explicit Platform(const PlatformOptions& options) : mode_(options.mode), options_(options) {}
  // Backends: record a new drawable size (recomputes the screen size) and report an event.
  void SetDrawableSize(int width, int height);
  // The window's size in the units SDL reports mouse positions in (defaults to the drawable size).
  void SetWindowPoints(int width, int height) { windowPointsW_ = width; windowPointsH_ = height; }
  void Emit(const PlatformEvent& event);
  void BeginFrameEvents() { events_.clear(); }
  void SetBackground(bool background);
  virtual void ApplyFullscreen(bool on) {}

  PlatformMode mode_;
  PlatformOptions options_;
  bool fullscreen_ = false;

 private:
  void RecomputeScreen();

  int drawableWidth_ = 1280, drawableHeight_ = 720;
  int windowPointsW_ = 0, windowPointsH_ = 0;  // 0: same as the drawable
  int screenWidth_ = 1280, screenHeight_ = 720;
  float resolutionScaleX_ = 1, resolutionScaleY_ = 1;  // screen / drawable, after SetResolution
  bool quitRequested_ = false;
  bool inBackground_ = false;
  std::vector<PlatformEvent> events_;
  std::vector<PlatformEventListener*> listeners_;
};

// "de", "de_DE", "de-AT", "pt_BR" ... to the English name of the language ("German", "Portuguese");
// an empty or unknown code gives "Unknown".
std::string LanguageNameFromLocale(const std::string& localeCode);

// Today's date in the local time zone.
LocalDate LocalDateToday();

}  // namespace nl
