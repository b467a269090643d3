// The language dialog of the settings screen: a picture, a close button and one button with a label per
// language. GameplayControls exposes these as ShowDialogTranslate, HideDialogTranslate and the nine
// handlers OnClickEn ... OnClickKr, which the level binds to the buttons; the back key closes the dialog
// through the open flag on MenuManager. Main thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace nl {
class Scene;
}

namespace nl::game {

// Shows "DialogLanguage", "ButtonLanguageNo" and every language's button and label, then raises the flag.
void ShowDialogTranslate(Scene& scene);
// Hides the same widgets and lowers the flag.
void HideDialogTranslate(Scene& scene);
// A language button: SetLanguage(code) on the catalogue of "Internal", then HideDialogTranslate.
void ChooseLanguage(Scene& scene, std::string_view code);

// The handlers with the code each applies. Portuguese is "pr", whatever its handler's name says.
struct LanguageHandler {
  std::string_view operation;
  std::string_view code;
};
inline constexpr std::array<LanguageHandler, 9> kLanguageHandlers = {{
    {"OnClickEn", "en"},
    {"OnClickRu", "ru"},
    {"OnClickEs", "es"},
    {"OnClickPt", "pr"},
    {"OnClickDe", "de"},
    {"OnClickFr", "fr"},
    {"OnClickIt", "it"},
    {"OnClickJp", "jp"},
    {"OnClickKr", "kr"},
}};

// The dialog's open flag, MenuManager's `languageDialogActive` on "Internal" (false when there is none).
void SetLanguageDialogFlag(Scene& scene, bool open);
bool LanguageDialogFlag(Scene& scene);

}  // namespace nl::game
