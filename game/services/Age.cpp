/*
 * Turns the text of the birth-year field into stored advert answers. ConfirmYear parses the text,
 * subtracts it from the year taken by Start and maps the difference to a rating. It stores that
 * rating, then either opens the consent dialog or stores the under-age answers at once. If the
 * dialog opens, ShowRelevantAds or ShowNotRelevantAds stores the missing answer and closes it.
 * Start has to run before ConfirmYear, because currentYear is 0 until then.
 */
#include "game/services/Age.h"

#include <cctype>
#include <charconv>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Text.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/services/ServiceEvents.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

constexpr int kConsentAge = 16;  // from this age the player is asked about tailored adverts

std::string Key(std::string_view k) { return std::string(k); }

GameplayControls* Controls(Scene& scene) { return ComponentOn<GameplayControls>(scene.FindWithTag(names::kInternal)); }

// Has no range check, so call it only with an age that RatingForAge accepted. The bands 12-15 and
// 16-17 share the rating "T" and differ in whether the consent question is asked.
const char* BandOf(long long age) {
  if (age <= 6) return "0-6";
  if (age <= 11) return "7-11";
  if (age <= 15) return "12-15";
  if (age <= 17) return "16-17";
  return "18-99";
}

}  // namespace

// Narrows begin and end past white space and a plus sign, then parses what is left: " +1990 "
// gives 1990, while "19a0" stops at the letter and gives nothing.
std::optional<int> Age::ParseYear(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (begin < end && text[begin] == '+') ++begin;  // from_chars takes '-' but not '+'
  if (begin == end) return std::nullopt;
  int value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;  // not a number, or too large for one
  return value;
}

// Each limit belongs to the lower rating: 11 gives "PG", 12 and 17 give "T", 18 gives "MA". A
// birth year after this year makes the age negative and gives nothing.
std::optional<std::string> Age::RatingForAge(long long age) {
  if (age < 0 || age > 99) return std::nullopt;
  if (age <= 6) return "G";
  if (age <= 11) return "PG";
  if (age <= 17) return "T";
  return "MA";
}

void Age::Start() {
  if (Platform* platform = GetScene().Get<Platform>()) currentYear = platform->Today().year;
  else currentYear = LocalDateToday().year;
}

void Age::ConfirmYear() {
  Scene& scene = GetScene();
  GameplayControls* controls = Controls(scene);
  SceneObject* field = scene.Find("BirthYearText");
  Text* typed = field ? field->GetComponent<Text>() : nullptr;
  // A missing field or Text counts as empty input and so takes the invalid-year path.
  const std::optional<int> year = ParseYear(typed ? typed->GetText() : std::string());
  // Set before the checks, so a rejected entry also replaces the previous year.
  selectedYear = year.value_or(0);
  if (!year) {
    if (controls) controls->ShowInvalidYear();
    return;
  }
  // In 64 bits: a typed year far from today must not overflow the difference.
  const long long age = static_cast<long long>(currentYear) - static_cast<long long>(selectedYear);
  const std::optional<std::string> rating = RatingForAge(age);
  if (!rating) {
    if (controls) controls->ShowInvalidYear();
    return;
  }
  // Nothing is stored before this point, so a rejected year leaves earlier answers as they were.
  Prefs& prefs = scene.GetPrefs();
  prefs.SetString(Key(keys::kMaxAdContentRating), *rating);
  if (controls) controls->HideDialogAge();
  if (Analytics* analytics = scene.Get<Analytics>())
    analytics->LogEvent(scene, kAgeBandEvent, {{"band", BandOf(age)}, {"rating", *rating}});
  // In 2024, a typed 2008 gives 16 and opens the dialog; 2009 gives 15 and falls through to the
  // two stored flags.
  if (age >= kConsentAge) {
    if (controls) controls->ShowDialogEuConsent();
    return;
  }
  prefs.SetInt(Key(keys::kNonPersonalisedAds), 1);
  prefs.SetInt(Key(keys::kUnderAgeOfConsent), 1);
}

void Age::ShowRelevantAds() {
  GetScene().GetPrefs().SetInt(Key(keys::kNonPersonalisedAds), 0);
  if (GameplayControls* controls = Controls(GetScene())) controls->HideDialogEuConsent();
}

void Age::ShowNotRelevantAds() {
  GetScene().GetPrefs().SetInt(Key(keys::kNonPersonalisedAds), 1);
  if (GameplayControls* controls = Controls(GetScene())) controls->HideDialogEuConsent();
}

// At the bound the number stays, but the text is still written again.
void Age::PlusYear() {
  if (selectedYear < maxYear) ++selectedYear;
  if (Text* t = yearBornText.Get()) t->SetText(std::to_string(selectedYear));
}

void Age::MinusYear() {
  if (selectedYear > minYear) --selectedYear;
  if (Text* t = yearBornText.Get()) t->SetText(std::to_string(selectedYear));
}

void Age::Describe(ClassBuilder<Age>& b) {
  b.Field("selectedYear", &Age::selectedYear)
      .Field("currentYear", &Age::currentYear)
      .Field("minYear", &Age::minYear)
      .Field("maxYear", &Age::maxYear)
      .Field("yearBornText", &Age::yearBornText);
  b.Operation("ConfirmYear", &Age::ConfirmYear)
      .Operation("ShowRelevantAds", &Age::ShowRelevantAds)
      .Operation("ShowNotRelevantAds", &Age::ShowNotRelevantAds)
      .Operation("PlusYear", &Age::PlusYear)
      .Operation("MinusYear", &Age::MinusYear);
}

}  // namespace nl::game
