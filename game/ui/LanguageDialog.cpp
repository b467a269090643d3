/*
 * Shows and hides the language dialog, applies the language picked and keeps the menu's flag for
 * the open dialog in step. A tap runs an operation registered by DescribeLanguage, which calls
 * ChooseLanguage; that sets the language on GameplayTranslate and then closes the dialog.
 */
#include "game/ui/LanguageDialog.h"

#include <cstdio>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/text/GameplayTranslate.h"
#include "game/text/TextWidgets.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

constexpr std::string_view kController = "Internal";

void SetDialogShown(Scene& scene, bool on) {
  EnablePicture(scene, "DialogLanguage", on);
  EnableButton(scene, "ButtonLanguageNo", on);
  // Buttons and labels come from the catalogue, so the dialog follows its list of languages.
  for (const CatalogueLanguage& l : GameplayTranslate::Catalogue().Languages()) {
    EnableButton(scene, l.button, on);
    EnableLabel(scene, l.label, on);
  }
}

// MenuManager's flag, reached through the registry by class and field name: the menus library builds
// on this one, so this one cannot include it.
const FieldInfo* FlagField(Scene& scene, Component*& menu) {
  // Cleared first, so `menu` never keeps an old pointer. Callers must test the returned field and
  // not `menu`, which can be set even when the field is not found.
  menu = nullptr;
  const ComponentRegistry* registry = scene.Registry();
  const ClassInfo* cls = registry ? registry->Find("MenuManager") : nullptr;
  SceneObject* controller = scene.Find(kController);
  if (!cls || !controller || !(menu = cls->findOn(*controller))) return nullptr;
  return cls->FindField("languageDialogActive");
}

}  // namespace

void ShowDialogTranslate(Scene& scene) {
  SetDialogShown(scene, true);
  SetLanguageDialogFlag(scene, true);
}

void HideDialogTranslate(Scene& scene) {
  SetDialogShown(scene, false);
  SetLanguageDialogFlag(scene, false);
}

void ChooseLanguage(Scene& scene, std::string_view code) {
  SceneObject* controller = scene.Find(kController);
  if (auto* translate = controller ? controller->GetComponent<GameplayTranslate>() : nullptr)
    translate->SetLanguage(std::string(code));
  else
    std::fprintf(stderr, "text: no GameplayTranslate on \"Internal\" in the level\n");
  // Runs in both cases, so a level without GameplayTranslate still lets the player out of the
  // dialog.
  HideDialogTranslate(scene);
}

void SetLanguageDialogFlag(Scene& scene, bool open) {
  Component* menu = nullptr;
  // `read` fills the field from the Json value and `write` turns the field into one, so this line
  // sets the flag and LanguageDialogFlag gets it back.
  if (const FieldInfo* flag = FlagField(scene, menu)) flag->read(*menu, Json(open));
}

bool LanguageDialogFlag(Scene& scene) {
  Component* menu = nullptr;
  const FieldInfo* flag = FlagField(scene, menu);
  // False also when the menu or its field cannot be found, so it does not prove that a menu
  // exists.
  return flag && flag->write(*menu).get<bool>();
}

// The dialog's operations on the class the level binds them on: ShowDialogTranslate,
// HideDialogTranslate and OnClickEn ... OnClickKr.
void GameplayControls::DescribeLanguage(ClassBuilder<GameplayControls>& b) {
  b.Add("ShowDialogTranslate", ValueKind::None, [](Component& c, const Value&) { ShowDialogTranslate(c.GetScene()); });
  b.Add("HideDialogTranslate", ValueKind::None, [](Component& c, const Value&) { HideDialogTranslate(c.GetScene()); });
  for (const LanguageHandler& h : kLanguageHandlers) {
    // Each handler captures its own copy of the code, because it is called long after this loop
    // has ended.
    std::string code(h.code);
    b.Add(std::string(h.operation), ValueKind::None,
          [code](Component& c, const Value&) { ChooseLanguage(c.GetScene(), code); });
  }
}

}  // namespace nl::game
