// The time display of the success screen and the words of the quit-to-menu question, on the object
// tagged "Internal". A success starts the display (ActivateAnimation): it counts down from 10:00 one
// second per frame to the run's time, beside the best time, and stores a new best for the next
// success. It carries its own small table of nine languages, read once at its first frame: the header
// and the question keep the language of the launch. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nl {
class Image;
class Text;
}  // namespace nl

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class CompleteTextAnimation : public ComponentOf<CompleteTextAnimation> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<CompleteTextAnimation>& b);

  std::string timeText = "Time";
  std::string exitMessage = "Quit to main menu?";
  std::string timeText_EN = "Time";
  std::string timeText_RU = "время";
  std::string timeText_ES = "Hora";
  std::string timeText_PR = "Tempo";
  std::string timeText_DE = "Zeit";
  std::string timeText_FR = "Temps";
  std::string timeText_IT = "Tempo";
  std::string timeText_JP = "時間";
  std::string timeText_KR = "타임";
  std::string exitMessage_EN = "Quit to main menu?";
  std::string exitMessage_RU = "Вы уверены, что хотите выйти?";
  std::string exitMessage_ES = "¿Salir al menú principal?";
  std::string exitMessage_PR = "Sair para o menu principal?";
  std::string exitMessage_DE = "Beenden um zum Hauptmenü zurückkehren?";
  // No-break spaces throughout, but for the one between "que" and "vouloir".
  std::string exitMessage_FR =
      "Êtes-vous\u00A0sûr\u00A0de\u00A0que vouloir\u00A0quitter\u00A0au\u00A0menu\u00A0principal\u00A0?";
  std::string exitMessage_IT = "Tornare al menu principale?";
  std::string exitMessage_JP = "メインメニューに戻りますか？";
  std::string exitMessage_KR = "메인 메뉴로 종료하시겠어요?";
  bool animationIsActive = false;  // the display has been started
  bool timeAnimActive = false;     // the count-down is still running
  int timeOverall = 0;             // the run's time, whole seconds, where the count-down stops
  int timeActual = 0;              // the value shown now, seconds
  Ref<Text> timeActualText;        // level: the counting time
  Ref<Image> timeActualImage;      // level: its fill

  void Start() override;
  void Update() override;

  // Stores `lang` as the chosen language and takes the header and question of that language (a code
  // not in the table changes neither).
  void SetLanguage(const std::string& lang);
  void UpdateControlsLanguage();
  // Starts the display for a run of `time` whole seconds.
  void ActivateAnimation(int time);
  // Minutes and seconds, "mm:ss" (minutes above 99 take three digits).
  static std::string GetTimeText(float timeS);

  // The count-down starts here and the bars are full here: 10:00.
  static constexpr int kDisplaySeconds = 600;
};

}  // namespace nl::game
