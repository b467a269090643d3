// Small helpers the run and menu code use to reach level objects by name: switching the widgets of a
// dialog, fading images, cameras with their bloom and audio listener, the global volume and the
// quality preset. A missing object or component is skipped: the level contract is trusted, and a
// broken level must not crash the game. Main thread only.
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace nl {
class Scene;
class SceneObject;
}  // namespace nl

namespace nl::game {

// The component of type T on `o`, or null when `o` is null or has none.
template <class T>
T* ComponentOn(SceneObject* o) {
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace nl::game

namespace nl::game::access {

// Enables or disables the picture (Image) of the named object.
void SetImage(Scene& scene, std::string_view name, bool on);
// Whether the named object's picture is enabled.
bool ImageShown(Scene& scene, std::string_view name);
// Enables or disables the text (Text) of the named object.
void SetText(Scene& scene, std::string_view name, bool on);
// Enables or disables the button and its picture on the named object.
void SetButton(Scene& scene, std::string_view name, bool on);
void SetButton(SceneObject* object, bool on);
// Whether the button of the named object can be pressed.
void SetSelectable(Scene& scene, std::string_view name, bool selectable);
// The colour of the named object's picture.
void SetImageColor(Scene& scene, std::string_view name, const Color& color);
// Fades the named image's alpha to `alpha` over `seconds` (0: at once).
void FadeImage(Scene& scene, std::string_view name, float alpha, float seconds);

// The camera, its bloom effect and its audio listener on one object.
void SetCamera(SceneObject* object, bool on);
void SetBloom(SceneObject* object, bool on);
void SetListener(SceneObject* object, bool on);

// The volume of everything the game plays, 0..1.
void SetGlobalVolume(Scene& scene, float volume);
float GlobalVolume(Scene& scene);

}  // namespace nl::game::access
