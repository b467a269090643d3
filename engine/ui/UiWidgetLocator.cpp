/*
 * Finds an object by name, takes the centre of its rectangle in pixels and runs the real hit test
 * there, so a scripted tap is judged by the same rules as a finger. Failures before the layout is
 * known return no position; later ones return the centre together with the message.
 */
#include "engine/ui/UiWidgetLocator.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiHitTest.h"
#include "engine/ui/UiSystem.h"

namespace nl {

WidgetLocation LocateWidget(Scene& scene, UiSystem& ui, const std::string& name) {
  SceneObject* o = scene.Find(name);
  if (!o) return {std::nullopt, "no object named \"" + name + "\""};
  if (!o->ActiveInHierarchy()) return {std::nullopt, "\"" + name + "\" is not active"};
  UiLayout l = LayoutOf(*o);
  if (!l.canvas) return {std::nullopt, "\"" + name + "\" is not on a UI layer"};
  Vec2 centre = l.toPixels.Apply(l.rect.Center());
  WidgetLocation where{centre, ""};
  if (!l.canvas->HitTests()) {
    where.error = "its layer \"" + l.canvas->Object().Name() + "\" does not take touches";
    return where;
  }
  Selectable* want = SelectableFor(o);
  // Widgets are compared, not objects, so naming a button's label works: both sides resolve to the
  // button.
  Selectable* got = ui.SelectableAt(centre);
  if (!want) where.error = "\"" + name + "\" is not a button or other widget";
  else if (got != want) {
    UiHit h = ui.HitTest(centre);
    where.error = "a tap at its centre lands on \"" + (h ? h.object->Name() : std::string("nothing")) + "\"";
  } else if (!want->IsInteractable()) {
    where.error = "\"" + name + "\" is not interactable";
  }
  return where;
}

}  // namespace nl
