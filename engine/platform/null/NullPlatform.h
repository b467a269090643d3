// The platform with no device: for headless runs and tests. Every value is plain state that a test sets
// (screen size and orientation, language, date) and every request is recorded (links opened, quit,
// resolution), so a test can assert on what the game asked of the device.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace nl {

class NullPlatform : public Platform {
 public:
  explicit NullPlatform(const PlatformOptions& options = {});

  std::string SystemLanguage() const override { return language_; }
  LocalDate Today() const override;
  bool OpenURL(const std::string& url) override;
  std::string PrefPath() const override;
  ScreenOrientation Orientation() const override {
    return orientation_ != ScreenOrientation::Unknown ? orientation_ : Platform::Orientation();
  }

  // --- Test controls ------------------------------------------------------------------------------
  void SetSystemLanguage(std::string englishName) { language_ = std::move(englishName); }
  void SetToday(LocalDate date) { today_ = date; hasToday_ = true; }
  // Simulates a device screen of this size; `orientation` Unknown derives it from the size.
  void SetScreen(int width, int height, ScreenOrientation orientation = ScreenOrientation::Unknown);
  ScreenOrientation ReportedOrientation() const { return orientation_; }
  // A high-density display: the window measures `width` x `height` points over more pixels.
  void SetWindowPointSize(int width, int height) { SetWindowPoints(width, height); }
  // Queues an event as if the device sent it; it is delivered at the next poll (OnPollInput).
  void QueueBackground(bool background);
  void QueueResize(int width, int height);
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  void SetOpenUrlResult(bool ok) { openUrlResult_ = ok; }

  void OnPollInput(Scene&) override;

 private:
  struct Pending {
    enum class Kind { Background, Foreground, Resize } kind;
    int width = 0, height = 0;
  };
  std::string language_ = "English";
  LocalDate today_;
  bool hasToday_ = false;
  std::string prefsDir_;
  std::vector<std::string> openedUrls_;
  bool openUrlResult_ = true;
  ScreenOrientation orientation_ = ScreenOrientation::Unknown;
  std::vector<Pending> pending_;
};

}  // namespace nl
