/*
 * Shows the result of a successful run as a count-down next to the best time, and supplies the
 * words in the chosen language. Start passes the stored language to SetLanguage, which copies one
 * row of the language table into timeText and exitMessage. ActivateAnimation then fills the
 * screen, settles the best time and raises two flags, and Update moves the count one step per
 * frame until it meets the run's time. The best time and the language both live in the scene's
 * preferences.
 */
#include "game/run/CompleteTextAnimation.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/StoredKeys.h"
#include "game/run/RunModule.h"

namespace nl::game {

namespace {

constexpr int kBestTimeFloor = 2;  // a success quicker than this is not taken as a best time

// A missing object or one without a Text is passed over, so a scene lacking some of these labels
// still works.
void SetTextOf(Scene& scene, const char* name, const std::string& text) {
  if (SceneObject* o = scene.Find(name))
    if (Text* t = o->GetComponent<Text>()) t->SetText(text);
}

void SetFillOf(Scene& scene, const char* name, float fill) {
  if (SceneObject* o = scene.Find(name))
    if (Image* img = o->GetComponent<Image>()) img->SetFillAmount(fill);
}

}  // namespace

void CompleteTextAnimation::Start() {
  // SetLanguage writes its argument back to the same key, so here the stored value is simply
  // rewritten.
  SetLanguage(GetScene().GetPrefs().GetString(std::string(keys::kLanguage)));
}

void CompleteTextAnimation::SetLanguage(const std::string& lang) {
  GetScene().GetPrefs().SetString(std::string(keys::kLanguage), lang);
  struct Row {
    const char* code;
    const std::string* time;
    const std::string* exit;
  };
  // The rows point at this object's own strings, so text changed in a field is picked up at the
  // next call.
  const Row rows[] = {
      {"", &timeText_EN, &exitMessage_EN},   {"en", &timeText_EN, &exitMessage_EN},
      {"ru", &timeText_RU, &exitMessage_RU}, {"es", &timeText_ES, &exitMessage_ES},
      {"pr", &timeText_PR, &exitMessage_PR}, {"de", &timeText_DE, &exitMessage_DE},
      {"fr", &timeText_FR, &exitMessage_FR}, {"it", &timeText_IT, &exitMessage_IT},
      {"jp", &timeText_JP, &exitMessage_JP}, {"kr", &timeText_KR, &exitMessage_KR},
  };
  // The first matching row wins. With no match the loop runs out and the current words stay,
  // although the code has been stored by then.
  for (const Row& row : rows) {
    if (lang != row.code) continue;
    timeText = *row.time;
    exitMessage = *row.exit;
    break;
  }
  UpdateControlsLanguage();
}

// Only the question is written at once; the header waits in timeText until ActivateAnimation puts
// it on screen.
void CompleteTextAnimation::UpdateControlsLanguage() { SetTextOf(GetScene(), "TextQuitToMenu", exitMessage); }

void CompleteTextAnimation::ActivateAnimation(int time) {
  Scene& scene = GetScene();
  SetTextOf(scene, "TextTimeHeader", timeText);
  timeOverall = time;
  animationIsActive = true;
  timeAnimActive = true;
  timeActual = kDisplaySeconds;

  // The screen shows the best time as it stood before this run; a new best is kept for the next one.
  Prefs& prefs = scene.GetPrefs();
  const std::string bestKey(keys::kBestTime);
  const int best = prefs.GetInt(bestKey);
  // A stored 0 means no best yet, so the first run is compared with itself: 125 seconds shows
  // "(02:05)" and fills 125 / 600, about 0.21, of the bar. With 100 stored, the same run shows
  // "(01:40)" and the stored value stays.
  const int shown = best != 0 ? best : time;
  SetTextOf(scene, "TextBestTime", "(" + GetTimeText(static_cast<float>(shown)) + ")");
  SetFillOf(scene, "ImageTimeCurrent", 1);
  SetFillOf(scene, "ImageTimeBest", static_cast<float>(shown) / kDisplaySeconds);
  SetTextOf(scene, "TextTime", "00:00");
  if (shown >= time && shown >= kBestTimeFloor) prefs.SetInt(bestKey, time);
  prefs.Save();
}

void CompleteTextAnimation::Update() {
  if (!animationIsActive || !timeAnimActive) return;
  // A run of 598 seconds shows 599, then 598; the third frame finds nothing left to count, clears
  // the flag and draws 598 once more. A run of 600 or more ends the count on its first frame.
  if (timeActual > timeOverall) --timeActual;
  else timeAnimActive = false;
  if (Text* text = timeActualText.Get()) text->SetText(GetTimeText(static_cast<float>(timeActual)));
  if (Image* image = timeActualImage.Get()) image->SetFillAmount(static_cast<float>(timeActual) / kDisplaySeconds);
}

std::string CompleteTextAnimation::GetTimeText(float timeS) {
  // Both casts drop the fraction: 125.9 gives 2 minutes and 5 seconds, "02:05".
  const int minutes = static_cast<int>(timeS / 60);
  const int seconds = static_cast<int>(timeS - static_cast<float>(minutes) * 60);
  // Two ints of at most 11 characters, the colon and the terminator need 24 bytes, so the text is
  // not cut.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
  return buffer;
}

void CompleteTextAnimation::Describe(ClassBuilder<CompleteTextAnimation>& b) {
  b.Field("timeActualText", &CompleteTextAnimation::timeActualText)
      .Field("timeActualImage", &CompleteTextAnimation::timeActualImage);
  b.Operation("SetLanguage", &CompleteTextAnimation::SetLanguage)
      .Operation("UpdateControlsLanguage", &CompleteTextAnimation::UpdateControlsLanguage)
      .Operation("ActivateAnimation", &CompleteTextAnimation::ActivateAnimation);
  // Run-time state, shown by the scene dump.
  b.Field("timeText", &CompleteTextAnimation::timeText)
      .Field("exitMessage", &CompleteTextAnimation::exitMessage)
      .Field("timeText_EN", &CompleteTextAnimation::timeText_EN)
      .Field("timeText_RU", &CompleteTextAnimation::timeText_RU)
      .Field("timeText_ES", &CompleteTextAnimation::timeText_ES)
      .Field("timeText_PR", &CompleteTextAnimation::timeText_PR)
      .Field("timeText_DE", &CompleteTextAnimation::timeText_DE)
      .Field("timeText_FR", &CompleteTextAnimation::timeText_FR)
      .Field("timeText_IT", &CompleteTextAnimation::timeText_IT)
      .Field("timeText_JP", &CompleteTextAnimation::timeText_JP)
      .Field("timeText_KR", &CompleteTextAnimation::timeText_KR)
      .Field("exitMessage_EN", &CompleteTextAnimation::exitMessage_EN)
      .Field("exitMessage_RU", &CompleteTextAnimation::exitMessage_RU)
      .Field("exitMessage_ES", &CompleteTextAnimation::exitMessage_ES)
      .Field("exitMessage_PR", &CompleteTextAnimation::exitMessage_PR)
      .Field("exitMessage_DE", &CompleteTextAnimation::exitMessage_DE)
      .Field("exitMessage_IT", &CompleteTextAnimation::exitMessage_IT)
      .Field("exitMessage_JP", &CompleteTextAnimation::exitMessage_JP)
      .Field("exitMessage_KR", &CompleteTextAnimation::exitMessage_KR)
      .Field("animationIsActive", &CompleteTextAnimation::animationIsActive)
      .Field("timeAnimActive", &CompleteTextAnimation::timeAnimActive)
      .Field("timeOverall", &CompleteTextAnimation::timeOverall)
      .Field("timeActual", &CompleteTextAnimation::timeActual);
}

}  // namespace nl::game
