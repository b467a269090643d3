/*
 * Finds widgets on scene objects and sets their text or enabled state. The three Enable functions
 * share one template that looks up the object by name and then the widget by type; a failed lookup
 * ends in a stderr note with nothing changed.
 */
#include "game/text/TextWidgets.h"

#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace nl::game {

namespace {

// A string_view need not end in a null character, so each is printed with its explicit length.
void Missing(std::string_view what, std::string_view name) {
  std::fprintf(stderr, "text: no %.*s on \"%.*s\" in the level\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(name.size()), name.data());
}

template <class W>
void Enable(Scene& scene, std::string_view name, bool on, std::string_view what) {
  SceneObject* object = scene.Find(name);
  W* widget = object ? object->GetComponent<W>() : nullptr;
  if (!widget) return Missing(object ? what : "object", name);
  widget->SetEnabled(on);
}

}  // namespace

void SetLabelText(SceneObject& object, const std::string& text) {
  if (auto* label = object.GetComponent<nl::Text>()) label->SetText(text);
  else Missing("text widget", object.Name());
}

void EnablePicture(Scene& scene, std::string_view name, bool on) { Enable<Image>(scene, name, on, "image"); }

// Button and image are looked up separately, so one still switches when the other is missing.
void EnableButton(Scene& scene, std::string_view name, bool on) {
  Enable<Button>(scene, name, on, "button");
  Enable<Image>(scene, name, on, "image");
}

void EnableLabel(Scene& scene, std::string_view name, bool on) { Enable<nl::Text>(scene, name, on, "text widget"); }

}  // namespace nl::game
