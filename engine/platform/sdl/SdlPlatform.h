// The SDL2 platform backend: one window with a GL context (desktop GL 3.3 core, else GLES 3.0), device
// event polling with forwarding to SdlEventListeners, locale, links, preferences folder. Created by
// InstallPlatform for PlatformMode::Windowed and ::Offscreen. Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlEventListener.h"

namespace nl {

class SdlPlatform : public Platform, public SdlEventSource {
 public:
  // Initialises SDL video, creates the window and the context. Null with `error` set on failure.
  static std::unique_ptr<SdlPlatform> Create(const PlatformOptions& options, std::string& error);
  ~SdlPlatform() override;

  std::string SystemLanguage() const override { return language_; }
  LocalDate Today() const override { return LocalDateToday(); }
  bool OpenURL(const std::string& url) override;
  std::string PrefPath() const override;
  ScreenOrientation Orientation() const override;
  bool HasGlContext() const override { return context_ != nullptr; }
  bool IsGles() const override { return gles_; }
  void FinishGl() override;

  void AddSdlEventListener(SdlEventListener* listener) override;
  void RemoveSdlEventListener(SdlEventListener* listener) override;
  SDL_Window* Window() const override { return window_; }

  void OnPollInput(Scene&) override;
  void OnPresent(Scene&) override;
  void OnShutdown(Scene&) override;

  // Handles one event as the poll would (exposed so tests can feed events without a queue round trip).
  void HandleEvent(const SDL_Event& event);

 private:
  explicit SdlPlatform(const PlatformOptions& options) : Platform(options) {}
  bool CreateWindowAndContext(const PlatformOptions& options, bool gles, std::string& error);
  void DestroyWindowAndContext();
  void RefreshLanguage();
  void RefreshDrawableSize();
  void PresentLoadingCard(const Color& color);
  void ApplyFullscreen(bool on) override;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  bool minimised_ = false;
  std::string language_ = "Unknown";
  std::string prefsDir_;
  std::vector<SdlEventListener*> listeners_;
};

}  // namespace nl
