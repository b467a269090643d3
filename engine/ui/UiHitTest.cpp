/*
 * Searches a canvas's tree in the reverse of drawing order, so the first graphic that qualifies is
 * the topmost one. HitIn tries the children, with their own layouts and clip, before the object's
 * own graphics. SelectableFor and DragHandlerFor take an object and climb its parents to a
 * component that can respond.
 */
#include "engine/ui/UiHitTest.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiPointer.h"

namespace nl {

namespace {

bool Inside(const std::optional<Rect>& clip, Vec2 p) { return !clip || clip->Contains(p); }

UiHit HitIn(SceneObject& o, const UiLayout& layout, Vec2 p, std::optional<Rect> clip) {
  std::optional<Rect> childClip = clip;
  if (o.GetComponent<RectMask>()) childClip = IntersectClip(clip, layout.ScreenBounds());
  const auto& children = o.Children();
  for (size_t i = children.size(); i-- > 0;) {
    SceneObject* c = children[i];
    if (!c->ActiveSelf() || c->IsBeingDestroyed() || c->GetComponent<Canvas>()) continue;
    if (UiHit h = HitIn(*c, ChildLayout(*c, layout), p, childClip)) return h;
  }
  const auto& comps = o.Components();
  for (size_t i = comps.size(); i-- > 0;) {
    auto* g = dynamic_cast<Graphic*>(comps[i].get());
    if (!g || !g->Enabled() || !g->raycastTarget || g->Alpha() <= 0) continue;
    // The object's own graphics are tested against the clip from above, since its RectMask limits
    // only the children, as in drawing.
    if (Inside(clip, p) && layout.Contains(p)) return {g, &o};
    // An open dialog's backdrop takes every touch beside the dialog.
    if (auto* img = dynamic_cast<Image*>(g); img && img->HasBackdrop()) return {g, &o};
  }
  return {};
}

}  // namespace

UiHit HitTestLayer(Canvas& layer, Vec2 screen, Vec2 p) {
  return HitIn(layer.Object(), CanvasLayout(layer, screen), p, std::nullopt);
}

Selectable* SelectableFor(SceneObject* o) {
  for (; o; o = o->Parent()) {
    for (auto& c : o->Components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsActiveAndEnabled()) return s;
    // The canvas object itself is searched before the climb stops, so an event does not pass from
    // a nested layer to the one around it.
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

Component* DragHandlerFor(SceneObject* o) {
  for (; o; o = o->Parent()) {
    for (auto& c : o->Components())
      if (dynamic_cast<UiDragHandler*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace nl
