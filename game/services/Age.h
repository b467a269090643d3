// The age gate, on the controller object "Internal": the birth year typed into the age dialog sets the
// highest content rating of adverts; players of 16 and over are then asked whether adverts may be
// tailored to them, younger ones are stored as under the age of consent without being asked. The age
// counts calendar years only (this year minus the birth year). Main thread.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nl {
class Text;
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class Age : public ComponentOf<Age> {
 public:
  static void Describe(ClassBuilder<Age>& b);

  int selectedYear = 0;  // the birth year read from the dialog (0 when the text is not a number)
  int currentYear = 0;   // this year, from the local date at the first frame
  int minYear = 0;       // bounds of PlusYear and MinusYear; nothing sets them
  int maxYear = 0;
  Ref<Text> yearBornText;  // where PlusYear and MinusYear show the year (none in the house)

  void Start() override;

  void ConfirmYear();
  void ShowRelevantAds();
  void ShowNotRelevantAds();
  void PlusYear();
  void MinusYear();

  // A whole number as typed (spaces around it and one sign allowed), or nothing.
  static std::optional<int> ParseYear(const std::string& text);
  // The stored rating of an age, or nothing when the age is out of 0..99.
  static std::optional<std::string> RatingForAge(long long age);
};

}  // namespace nl::game
