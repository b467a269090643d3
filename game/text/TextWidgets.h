// The few widget operations the text library needs, on objects found by name: set a label's text, and
// show or hide the parts of a dialog. A missing object or widget gets a note on stderr naming it, not a
// crash (the level is expected to provide them). Main thread.
#pragma once

#include <string>
#include <string_view>

namespace nl {
class Scene;
class SceneObject;
}  // namespace nl

namespace nl::game {

// The text widget of `object` shows `text`.
void SetLabelText(SceneObject& object, const std::string& text);

// Enables or disables a widget of the object named `name`.
void EnablePicture(Scene& scene, std::string_view name, bool on);  // its image
void EnableButton(Scene& scene, std::string_view name, bool on);   // its button and its image
void EnableLabel(Scene& scene, std::string_view name, bool on);    // its text

}  // namespace nl::game
