/*
 * Holds the application state that backends share: screen size, fullscreen, quit and background
 * flags, events and listeners. The screen size is the drawable size times a stored scale;
 * SetResolution sets the scale and SetDrawableSize applies it to a new window size. Size changes,
 * background changes and the quit request are announced through Emit, which logs the event for the
 * frame and then calls the listeners. Two free functions turn a locale code into a language name
 * and read the local date.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

namespace nl {

ScreenOrientation Platform::Orientation() const {
  return screenWidth_ >= screenHeight_ ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void Platform::SetResolution(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // The scale is stored so a later resize keeps the ratio: 640 x 360 in a 1280 x 720 window stores
  // 0.5, and growing the window to 1920 x 1080 gives 960 x 540.
  resolutionScaleX_ = static_cast<float>(width) / static_cast<float>(std::max(1, drawableWidth_));
  resolutionScaleY_ = static_cast<float>(height) / static_cast<float>(std::max(1, drawableHeight_));
  int oldW = screenWidth_, oldH = screenHeight_;
  screenWidth_ = width;
  screenHeight_ = height;
  if (oldW != screenWidth_ || oldH != screenHeight_)
    Emit({PlatformEventType::Resized, screenWidth_, screenHeight_});
}

void Platform::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  fullscreen_ = on;
  ApplyFullscreen(on);
}

void Platform::RecomputeScreen() {
  // Keep the lowered resolution proportional to the window; exact when the scale is 1.
  screenWidth_ = std::max(1, static_cast<int>(std::lround(drawableWidth_ * resolutionScaleX_)));
  screenHeight_ = std::max(1, static_cast<int>(std::lround(drawableHeight_ * resolutionScaleY_)));
}

void Platform::SetDrawableSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == drawableWidth_ && height == drawableHeight_) return;
  drawableWidth_ = width;
  drawableHeight_ = height;
  int oldW = screenWidth_, oldH = screenHeight_;
  RecomputeScreen();
  if (oldW != screenWidth_ || oldH != screenHeight_)
    Emit({PlatformEventType::Resized, screenWidth_, screenHeight_});
}

Vec2 Platform::WindowToScreen(Vec2 p) const {
  float w = static_cast<float>(windowPointsW_ > 0 ? windowPointsW_ : drawableWidth_);
  float h = static_cast<float>(windowPointsH_ > 0 ? windowPointsH_ : drawableHeight_);
  // y is flipped by measuring from the bottom of the window. With a 1280 x 720 screen over 640 x
  // 360 points, (320, 90) maps to x = 640 and y = (360 - 90) * 2 = 540.
  return {p.x * static_cast<float>(screenWidth_) / w, (h - p.y) * static_cast<float>(screenHeight_) / h};
}

Vec2 Platform::NormalizedToScreen(Vec2 n) const {
  return {n.x * static_cast<float>(screenWidth_), (1.0f - n.y) * static_cast<float>(screenHeight_)};
}

void Platform::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  Emit({PlatformEventType::QuitRequested});
}

void Platform::SetBackground(bool background) {
  if (background == inBackground_) return;
  inBackground_ = background;
  Emit({background ? PlatformEventType::EnteredBackground : PlatformEventType::EnteredForeground});
}

void Platform::Emit(const PlatformEvent& event) {
  // Logged before the calls, so a listener already finds the event in EventsThisFrame.
  events_.push_back(event);
  // A listener may remove itself while being called: iterate over a copy.
  auto listeners = listeners_;
  // The live list is checked again before each call, since an earlier listener may have removed a
  // later one; a listener added meanwhile waits for the next event.
  for (PlatformEventListener* l : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->OnPlatformEvent(event);
}

void Platform::AddListener(PlatformEventListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void Platform::RemoveListener(PlatformEventListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

std::string LanguageNameFromLocale(const std::string& localeCode) {
  // Only the language part matters: "pt_BR" and "pt-PT" are both Portuguese.
  std::string lang;
  for (char c : localeCode) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // tolower needs a value in the unsigned char range, and a plain char may be negative.
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  struct Entry {
    const char* code;
    const char* name;
  };
  static const Entry kNames[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
      {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
      {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
      {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
      {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},
      {"is", "Icelandic"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},
      {"ja", "Japanese"},  {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
      {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
      {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sh", "SerboCroatian"},
      {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
      {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},
  };
  // The whole code must match, so "fil" is not taken for "fi", and the "C" locale ends as
  // "Unknown".
  for (const Entry& e : kNames)
    if (lang == e.code) return e.name;
  return "Unknown";
}

LocalDate LocalDateToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace nl
