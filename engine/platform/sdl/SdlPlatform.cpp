/*
 * Runs the game's window, GL context and device events on SDL2. Create gives back a complete
 * platform or null: it starts the subsystems, tries both kinds of context, then reads language and
 * size. At each poll, OnPollInput drains SDL's queue through HandleEvent, which updates the
 * platform's own state and then passes the event on to the listeners. The window, context and
 * subsystems belong to the object and end with its destructor; listeners are borrowed pointers
 * that it does not delete.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/platform/LaunchMarks.h"

namespace nl {

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const PlatformOptions& options, std::string& error) {
  const bool offscreen = options.mode == PlatformMode::Offscreen;
  // SDL chooses its video driver when the video subsystem starts, so this hint has to come before
  // SDL_InitSubSystem.
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Phones: keep the back button for the game instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // Gamepads are optional: a machine without the subsystem still plays with keys and mouse.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  // From here on the object owns the started subsystems, so an early return cleans up by
  // destroying it. The constructor is private, which rules out make_unique.
  std::unique_ptr<SdlPlatform> p(new SdlPlatform(options));
  p->prefsDir_ = options.prefsDir;
  std::string firstError, secondError;
  // The preferred kind of context goes first, then the other: with gles false, GL 3.3 core and
  // then GLES 3.0. Both messages are kept, because either may explain the failure.
  if (!p->CreateWindowAndContext(options, options.gles, firstError) &&
      !p->CreateWindowAndContext(options, !options.gles, secondError)) {
    error = std::string("cannot create a window with a GL 3.3 or GLES 3.0 context (") + firstError + "; " +
            secondError + ")";
    return nullptr;  // the destructor shuts the subsystems down
  }
  // The swap interval applies to the current context, so it can only be set once one exists.
  // Offscreen runs do not wait for a display refresh.
  if (!offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  else SDL_GL_SetSwapInterval(0);
  p->fullscreen_ = options.fullscreen;
  p->RefreshLanguage();
  p->RefreshDrawableSize();
  p->BeginFrameEvents();  // the first size is not news
  if (options.loadingCard) p->PresentLoadingCard(*options.loadingCard);
  return p;
}

// The platform draws no GL otherwise: the three calls are looked up here, so it links no GL loader.
namespace {
constexpr unsigned kColorBufferBit = 0x4000;
using ClearColorFn = void(APIENTRY*)(float, float, float, float);
using ClearFn = void(APIENTRY*)(unsigned);
using FinishFn = void(APIENTRY*)();
}  // namespace

void SdlPlatform::PresentLoadingCard(const Color& color) {
  auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  if (!clearColor || !clear) return;
  clearColor(color.r, color.g, color.b, 1.0f);
  clear(kColorBufferBit);
  SDL_GL_SwapWindow(window_);  // a browser shows it once control goes back to the page
  // glFinish blocks until the GPU has done the work, so the mark below counts the drawing too.
  // That stall is only paid when launch marks are on.
  if (LaunchMarksEnabled()) FinishGl();
  MarkLaunch("first frame");
}

void SdlPlatform::FinishGl() {
  if (!context_) return;
  if (auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"))) finish();
}

bool SdlPlatform::CreateWindowAndContext(const PlatformOptions& options, bool gles, std::string& error) {
  // A second attempt must start clean: the old window goes and the attributes return to their
  // defaults. SDL reads the attributes when it creates the window and context, so they are all set
  // before SDL_CreateWindow.
  DestroyWindowAndContext();
  SDL_GL_ResetAttributes();
  if (gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The window only receives the final image's colour (a blit); the renderer's targets have their own depth.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.mode == PlatformMode::Offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(ProductName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options.windowWidth), std::max(1, options.windowHeight), flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = SDL_GetError();
    // The window was made for the attributes of this attempt, so it goes along with the failed
    // context.
    DestroyWindowAndContext();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  gles_ = gles;
  return true;
}

void SdlPlatform::DestroyWindowAndContext() {
  // The context is deleted before the window it was created for. Nulling both pointers makes a
  // repeated call harmless, as when the destructor follows a failed attempt.
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

SdlPlatform::~SdlPlatform() {
  DestroyWindowAndContext();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::RefreshLanguage() {
  // Set first, so that "Unknown" stands when SDL reports no locale, rather than the previous
  // language.
  language_ = "Unknown";
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return;
  // The list is in order of preference, so only its first entry counts.
  if (locales[0].language) language_ = LanguageNameFromLocale(locales[0].language);
  SDL_free(locales);
}

void SdlPlatform::RefreshDrawableSize() {
  if (!window_) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &pw, &ph);
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // Falls back to the window's size in points if the drawable size is not usable. On a display
  // with twice the density, a 1280 x 720 window normally has a 2560 x 1440 drawable.
  if (w <= 0 || h <= 0) {
    w = pw;
    h = ph;
  }
  SetWindowPoints(pw, ph);
  SetDrawableSize(w, h);
}

ScreenOrientation SdlPlatform::Orientation() const {
  if (window_) {
    // SDL_GetWindowDisplayIndex returns a negative number on failure; max turns that into display
    // 0.
    switch (SDL_GetDisplayOrientation(std::max(0, SDL_GetWindowDisplayIndex(window_)))) {
      case SDL_ORIENTATION_LANDSCAPE: return ScreenOrientation::LandscapeLeft;
      case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenOrientation::LandscapeRight;
      case SDL_ORIENTATION_PORTRAIT: return ScreenOrientation::Portrait;
      case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenOrientation::PortraitUpsideDown;
      default: break;
    }
  }
  // Desktops mostly cannot tell: the window's shape decides.
  return Platform::Orientation();
}

bool SdlPlatform::OpenURL(const std::string& url) {
  if (url.empty()) return false;
  // Rendering tests run offscreen; they must not start a browser.
  if (mode_ == PlatformMode::Offscreen) return true;
  return SDL_OpenURL(url.c_str()) == 0;
}

std::string SdlPlatform::PrefPath() const {
  if (!prefsDir_.empty()) {
    std::string dir = prefsDir_;
    if (dir.back() != '/') dir += '/';
    return dir;
  }
  // SDL creates the folder and returns its path with a trailing separator, so none is added here.
  // The string belongs to the caller and is freed after copying.
  char* path = SDL_GetPrefPath(Organisation().c_str(), ProductName().c_str());
  if (!path) return "./";
  std::string out = path;
  SDL_free(path);
  return out;
}

void SdlPlatform::ApplyFullscreen(bool on) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    std::fprintf(stderr, "nightlatch: cannot switch full screen: %s\n", SDL_GetError());
  // The size is read back even if the switch failed, so the stored size matches what the window
  // really has.
  RefreshDrawableSize();
}

void SdlPlatform::AddSdlEventListener(SdlEventListener* listener) {
  // A listener is kept once however often it is added, so no event reaches it twice.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void SdlPlatform::RemoveSdlEventListener(SdlEventListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Quit();
      break;
    case SDL_APP_TERMINATING:
      Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetBackground(true);
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      // Coming to the foreground does not count while the window is still minimised; the restore
      // event below ends that state.
      SetBackground(minimised_);
      break;
    case SDL_LOCALECHANGED:
      RefreshLanguage();
      Emit({PlatformEventType::LocaleChanged});
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          RefreshDrawableSize();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          SetBackground(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          // A window can also be maximised without having been minimised, so the background state
          // is left only if minimising had set it.
          if (minimised_) {
            minimised_ = false;
            SetBackground(false);
          }
          RefreshDrawableSize();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Quit();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // Holding the key sends repeated key-down events; without the repeat test the window would
      // flip back and forth.
      if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) ToggleFullscreen();
      break;
    default:
      break;
  }
  auto listeners = listeners_;  // a listener may unregister itself
  // The loop runs over the copy, while the lookup in listeners_ skips a listener that an earlier
  // one removed during this same event and that may already be destroyed. One added meanwhile gets
  // its first event next time.
  for (SdlEventListener* l : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->OnSdlEvent(e);
}

void SdlPlatform::OnPollInput(Scene&) {
  BeginFrameEvents();
  auto listeners = listeners_;
  for (SdlEventListener* l : listeners) l->OnSdlFrameBegin();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // Copied afresh, because listeners may have come or gone while the events were handled.
  listeners = listeners_;
  for (SdlEventListener* l : listeners) l->OnSdlFrameEnd();
}

void SdlPlatform::OnPresent(Scene&) {
  // No GL work while hidden: phones lose the surface in the background.
  if (window_ && context_ && !InBackground()) SDL_GL_SwapWindow(window_);
}

void SdlPlatform::OnShutdown(Scene&) {}

SdlEventSource* SdlEvents(Scene& scene) {
  // This casts sideways, from the Platform base to the SdlEventSource base of the same object; it
  // gives null if the object has no such base or the scene has no platform.
  return dynamic_cast<SdlEventSource*>(scene.Get<Platform>());
}

}  // namespace nl
