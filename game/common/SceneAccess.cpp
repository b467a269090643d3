/*
 * Finds level objects by name and changes the components on them, doing nothing when the object or
 * component is absent. Switching on or off goes through SetAll, which reaches every component of
 * the type, while colour, fade and the shown test use just the one GetComponent returns.
 */
#include "game/common/SceneAccess.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace nl::game::access {

namespace {

// The null test lets callers pass the result of Find straight in.
template <class T>
void SetAll(SceneObject* o, bool on) {
  if (!o) return;
  for (T* c : o->GetComponents<T>()) c->SetEnabled(on);
}

}  // namespace

void SetImage(Scene& scene, std::string_view name, bool on) { SetAll<Image>(scene.Find(name), on); }

// A missing object or picture counts as not shown.
bool ImageShown(Scene& scene, std::string_view name) {
  SceneObject* o = scene.Find(name);
  Image* img = o ? o->GetComponent<Image>() : nullptr;
  return img && img->Enabled();
}

void SetText(Scene& scene, std::string_view name, bool on) { SetAll<Text>(scene.Find(name), on); }

void SetButton(SceneObject* object, bool on) {
  SetAll<Selectable>(object, on);
  SetAll<Image>(object, on);
}

void SetButton(Scene& scene, std::string_view name, bool on) { SetButton(scene.Find(name), on); }

// Changes the interactable flag, not the enabled state that SetButton switches, and does not touch
// the Image components itself.
void SetSelectable(Scene& scene, std::string_view name, bool selectable) {
  if (SceneObject* o = scene.Find(name))
    for (Selectable* s : o->GetComponents<Selectable>()) s->SetInteractable(selectable);
}

void SetImageColor(Scene& scene, std::string_view name, const Color& color) {
  if (SceneObject* o = scene.Find(name))
    if (Image* img = o->GetComponent<Image>()) img->SetColor(color);
}

void FadeImage(Scene& scene, std::string_view name, float alpha, float seconds) {
  if (SceneObject* o = scene.Find(name))
    if (Image* img = o->GetComponent<Image>()) img->CrossFadeAlpha(alpha, seconds);
}

void SetCamera(SceneObject* object, bool on) { SetAll<Camera>(object, on); }

void SetBloom(SceneObject* object, bool on) { SetAll<BloomEffect>(object, on); }

void SetListener(SceneObject* object, bool on) { SetAll<AudioListener>(object, on); }

// The nl:: qualifier is needed: an unqualified call would also find this wrapper itself.
void SetGlobalVolume(Scene& scene, float volume) { nl::SetGlobalVolume(scene, volume); }

float GlobalVolume(Scene& scene) { return nl::GlobalVolume(scene); }

}  // namespace nl::game::access
