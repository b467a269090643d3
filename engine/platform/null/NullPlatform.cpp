/*
 * Stands in for a device with plain member state. The constructor forces Null mode whatever the
 * options say, since this class is also the fallback for the windowed modes. Queued events wait in
 * pending_ until OnPollInput applies them in order, while SetScreen takes effect at once.
 */
#include "engine/platform/null/NullPlatform.h"

#include <cstdlib>
#include <filesystem>

namespace nl {

namespace {
PlatformOptions WithMode(PlatformOptions options, PlatformMode mode) {
  options.mode = mode;
  return options;
}
}  // namespace

NullPlatform::NullPlatform(const PlatformOptions& options) : Platform(WithMode(options, PlatformMode::Null)) {
  prefsDir_ = options.prefsDir;
  fullscreen_ = options.fullscreen;
  SetDrawableSize(options.windowWidth, options.windowHeight);
  BeginFrameEvents();  // the initial size is not news
}

LocalDate NullPlatform::Today() const { return hasToday_ ? today_ : LocalDateToday(); }

bool NullPlatform::OpenURL(const std::string& url) {
  openedUrls_.push_back(url);
  return openUrlResult_;
}

std::string NullPlatform::PrefPath() const {
  std::string dir = prefsDir_;
  if (dir.empty()) {
    if (const char* env = std::getenv("NIGHTLATCH_PREFS_DIR"); env && *env) dir = env;
    else dir = (std::filesystem::temp_directory_path() / "nightlatch-null-prefs").string();
  }
  std::error_code ec;
  // With an error code passed in, a folder that cannot be created raises no exception and its path
  // is still returned.
  std::filesystem::create_directories(dir, ec);
  if (dir.back() != '/') dir += '/';
  return dir;
}

void NullPlatform::SetScreen(int width, int height, ScreenOrientation orientation) {
  orientation_ = orientation;
  SetDrawableSize(width, height);
  // A new device screen starts at its native resolution.
  SetResolution(width, height);
}

void NullPlatform::QueueBackground(bool background) {
  pending_.push_back({background ? Pending::Kind::Background : Pending::Kind::Foreground});
}

void NullPlatform::QueueResize(int width, int height) {
  pending_.push_back({Pending::Kind::Resize, width, height});
}

void NullPlatform::OnPollInput(Scene&) {
  BeginFrameEvents();
  // Taking the whole queue first means an event queued during delivery would wait for the next
  // poll instead of disturbing this loop.
  auto pending = std::move(pending_);
  pending_.clear();
  for (const Pending& p : pending) {
    switch (p.kind) {
      case Pending::Kind::Background: SetBackground(true); break;
      case Pending::Kind::Foreground: SetBackground(false); break;
      case Pending::Kind::Resize: SetDrawableSize(p.width, p.height); break;
    }
  }
}

}  // namespace nl
