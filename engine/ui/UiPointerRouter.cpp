/*
 * Each touch is filed under its finger id from press to release, with the widget to click and the
 * handler to drag kept as separate targets, because one finger can start on a button inside a
 * scroll view. Route must run first in a frame, as the hover and keyboard updates work on the
 * state it leaves. Widget callbacks can destroy objects, so stored components go through Resolve
 * before each use, and Forget empties the entries of an object that is going.
 */
#include "engine/ui/UiPointerRouter.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace nl {

// The handle is looked up in the scene before the raw pointer is handed out, so a pointer to a
// destroyed component is never dereferenced. Callers cast the result back to the type they stored.
Component* UiPointerRouter::Resolve(const Safe& s) const {
  return s.component && scene_.Resolve(s.handle) ? s.component : nullptr;
}

bool UiPointerRouter::Route(Input& input, const std::vector<Touch>& touches) {
  bool dragged = false;
  for (const Touch& t : touches) {
    if (input.IsVirtualFinger(t.fingerId)) continue;
    switch (t.phase) {
      case TouchPhase::Began: PointerDown(t); break;
      case TouchPhase::Moved:
        PointerMove(t);
        dragged = true;
        break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: PointerUp(t, true); break;
      case TouchPhase::Canceled: PointerUp(t, false); break;
    }
  }
  // Fingers the input no longer lists (a cleared scripted backend) release their widgets.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // A finger can vanish without an Ended or Canceled touch. It is then released at its last
    // known position as a cancel, so no click follows. The iterator moves on first because
    // PointerUp erases the entry.
    bool listed = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
    if (listed) { ++it; continue; }
    Touch gone;
    gone.fingerId = it->first;
    gone.position = it->second.lastPosition;
    ++it;
    PointerUp(gone, false);
  }
  // The wheel needs no press: it goes to the drag handler under the mouse, and counts as a drag
  // for the caller.
  if (input.ScrollDelta() != 0 && input.HoverPosition()) {
    UiHit h = ui_.HitTest(*input.HoverPosition());
    if (Component* d = h ? DragHandlerFor(h.object) : nullptr) {
      dynamic_cast<UiDragHandler*>(d)->OnScroll(input.ScrollDelta());
      dragged = true;
    }
  }
  return dragged;
}

void UiPointerRouter::PointerDown(const Touch& t) {
  PointerState st;
  st.pressPosition = st.lastPosition = t.position;
  UiHit hit = ui_.HitTest(t.position);
  // The scale is read once at the press and used for the whole gesture, even when the finger later
  // leaves the layer.
  if (hit) st.scale = LayoutOf(*hit.object).scale;
  Selectable* sel = hit ? SelectableFor(hit.object) : nullptr;
  // A press anywhere but on the focused field ends its editing, including a press on nothing,
  // where sel is null.
  if (InputField* f = ui_.Focused(); f && static_cast<Selectable*>(f) != sel) f->DeactivateInputField();
  GiveKeyboard(sel);
  PointerEvent e{t.fingerId, t.position, t.position, {}, st.scale};
  if (sel) {
    st.press = {sel->Object().Handle(), sel};
    // A widget that is not interactable is still remembered but gets no press, and pressDelivered
    // then keeps the release and the click from it too.
    if (sel->IsInteractable()) {
      st.pressDelivered = true;
      sel->SetPointerInside(true);
      sel->PressBegan();
      sel->OnPointerDown(e);
    }
  }
  if (Component* d = hit ? DragHandlerFor(hit.object) : nullptr) {
    st.drag = {d->Object().Handle(), d};
    st.dragHandler = dynamic_cast<UiDragHandler*>(d);
    if (st.dragHandler->DragsFromPress() && st.dragHandler->HandlesDrag()) {
      st.dragging = true;
      st.dragHandler->OnBeginDrag(e);
    }
  }
  pointers_[t.fingerId] = st;
}

void UiPointerRouter::PointerMove(const Touch& t) {
  auto it = pointers_.find(t.fingerId);
  if (it == pointers_.end()) return;
  PointerState& st = it->second;
  PointerEvent e{t.fingerId, t.position, st.pressPosition, t.position - st.lastPosition, st.scale};
  st.lastPosition = t.position;
  auto* sel = static_cast<Selectable*>(Resolve(st.press));
  // Sliding off the pressed widget and back updates its inside state; the press itself stays with
  // it.
  if (sel && st.pressDelivered) sel->SetPointerInside(ui_.SelectableAt(t.position) == sel);

  Component* dc = Resolve(st.drag);
  if (!dc) return;
  if (!st.dragging) {
    // The distance is measured from the press, not from the last event. A finger down at (100,
    // 100) and now at (106, 107) has moved about 9.2 pixels and waits; at (106, 108) it has moved
    // exactly 10 and the drag begins.
    if ((t.position - st.pressPosition).Length() < kDragThreshold || !st.dragHandler->HandlesDrag()) return;
    st.dragging = true;
    st.dragHandler->OnBeginDrag(e);
    // The drag takes the finger from a widget under it that does not drag (a button in a scroll view):
    // it is released now and will not be clicked.
    if (sel && dc != static_cast<Component*>(sel)) {
      // Both flags matter: clearing pressDelivered stops PointerUp from sending a second release,
      // and eligibleForClick stays false for the rest of the gesture.
      st.eligibleForClick = false;
      if (st.pressDelivered) {
        st.pressDelivered = false;
        sel->PressEnded();
        sel->OnPointerUp(e);
      }
    }
  }
  if (st.dragHandler->HandlesDrag()) st.dragHandler->OnDrag(e);
}

void UiPointerRouter::PointerUp(const Touch& t, bool released) {
  auto it = pointers_.find(t.fingerId);
  if (it == pointers_.end()) return;
  // The state is copied and erased before any callback, so handlers see the finger as already
  // gone. Forget cannot reach this copy, which is why the targets are resolved again after each
  // callback.
  PointerState st = it->second;
  pointers_.erase(it);
  PointerEvent e{t.fingerId, t.position, st.pressPosition, t.position - st.lastPosition, st.scale};
  if (auto* sel = static_cast<Selectable*>(Resolve(st.press)); sel && st.pressDelivered) {
    sel->PressEnded();
    sel->OnPointerUp(e);
    // The release may have changed the UI; the click needs the finger still over the same widget.
    if (released && st.eligibleForClick && Resolve(st.press) && sel->IsInteractable() &&
        ui_.SelectableAt(t.position) == sel)
      sel->OnPointerClick(e);
  }
  // A drag that began gets its end on a cancel as well, and without asking HandlesDrag.
  if (st.dragging && Resolve(st.drag)) st.dragHandler->OnEndDrag(e);
}

void UiPointerRouter::UpdateHover(Input* input) {
  Selectable* now = nullptr;
  if (input && input->HoverPosition()) now = ui_.SelectableAt(*input->HoverPosition());
  // If the hovered widget was destroyed, this is null and only the new one is told.
  auto* was = static_cast<Selectable*>(Resolve(hovered_));
  if (was == now) return;
  if (was) was->SetHovered(false);
  if (now) now->SetHovered(true);
  hovered_ = now ? Safe{now->Object().Handle(), now} : Safe{};
}

// A press gives the keyboard to the slider pressed and takes it from any other; the arrow keys then
// move that widget until it is disabled or something else is pressed.
void UiPointerRouter::GiveKeyboard(Selectable* pressed) {
  auto* had = static_cast<Selectable*>(Resolve(keyboard_));
  // Pressing empty space or a widget that takes no move keys gives null here, which takes the
  // keyboard from its holder.
  Selectable* now = pressed && pressed->TakesMoveKeys() && pressed->IsInteractable() ? pressed : nullptr;
  if (had && had != now) had->SetKeyboardSelected(false);
  if (now) now->SetKeyboardSelected(true);
  keyboard_ = now ? Safe{now->Object().Handle(), now} : Safe{};
}

void UiPointerRouter::UpdateKeyboard(Input* input) {
  auto* had = static_cast<Selectable*>(Resolve(keyboard_));
  if (!had) return;
  if (!had->IsInteractable()) {
    had->SetKeyboardSelected(false);
    keyboard_ = {};
    return;
  }
  if (input) SendMoveKeys(*had, *input);
}

void UiPointerRouter::Forget(const SceneObject& o) {
  // The entry itself stays, so the finger is still tracked until it lifts. The dragHandler pointer
  // is left as it is, since it is used only after st.drag resolves.
  for (auto& [finger, st] : pointers_) {
    if (st.press.handle == o.Handle()) st.press = {};
    if (st.drag.handle == o.Handle()) {
      st.drag = {};
      st.dragging = false;
    }
  }
}

}  // namespace nl
