#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiHitTest.h"

namespace nl {

namespace {

}  // namespace

UiSystem::UiSystem(Scene& scene, std::unique_ptr<UiRenderer> renderer, std::unique_ptr<Fonts> fonts)
    : scene_(scene), renderer_(std::move(renderer)), fonts_(std::move(fonts)) {}

UiSystem::~UiSystem() = default;

Component* UiSystem::Resolve(const Safe& s) const {
  return s.component && scene_.Resolve(s.handle) ? s.component : nullptr;
}

const std::vector<Canvas*>& UiSystem::Canvases() {
  if (canvasesDirty_) {
    canvasesDirty_ = false;
    canvases_.clear();
    scene_.ForEachDepthFirst([&](SceneObject& o) {
      if (o.IsBeingDestroyed()) return;
      if (Canvas* c = o.GetComponent<Canvas>()) canvases_.push_back(c);
    });
  }
  // Sort orders may change at run time; ties keep the load order.
  sorted_ = canvases_;
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return sorted_;
}

void UiSystem::FollowScreen() {
  if (Platform* p = scene_.Get<Platform>())
    screen_ = {static_cast<float>(p->ScreenWidth()), static_cast<float>(p->ScreenHeight())};
}

// ---- hit-testing (engine/ui/UiHitTest.h) ---------------------------------------------------------------------------------

UiHit UiSystem::HitTest(Vec2 p) {
  const auto& list = Canvases();
  for (size_t i = list.size(); i-- > 0;) {
    Canvas* c = list[i];
    if (!c->HitTests()) continue;
    if (UiHit h = HitTestLayer(*c, screen_, p)) return h;
  }
  return {};
}

Selectable* UiSystem::SelectableAt(Vec2 p) {
  UiHit h = HitTest(p);
  return h ? SelectableFor(h.object) : nullptr;
}

WidgetLocation UiSystem::Locate(const std::string& name) {
  SceneObject* o = scene_.Find(name);
  if (!o) return {std::nullopt, "no object named \"" + name + "\""};
  if (!o->ActiveInHierarchy()) return {std::nullopt, "\"" + name + "\" is not active"};
  FollowScreen();
  UiLayout l = LayoutOf(*o);
  if (!l.canvas) return {std::nullopt, "\"" + name + "\" is not on a UI layer"};
  Vec2 centre = l.toPixels.Apply(l.rect.Center());
  WidgetLocation where{centre, ""};
  if (!l.canvas->HitTests()) {
    where.error = "its layer \"" + l.canvas->Object().Name() + "\" does not take touches";
    return where;
  }
  Selectable* want = SelectableFor(o);
  Selectable* got = SelectableAt(centre);
  if (!want) where.error = "\"" + name + "\" is not a button or other widget";
  else if (got != want) {
    UiHit h = HitTest(centre);
    where.error = "a tap at its centre lands on \"" + (h ? h.object->Name() : std::string("nothing")) + "\"";
  } else if (!want->IsInteractable()) {
    where.error = "\"" + name + "\" is not interactable";
  }
  return where;
}

// ---- pointer events ------------------------------------------------------------------------------

void UiSystem::PointerDown(const Touch& t) {
  PointerState st;
  st.pressPosition = st.lastPosition = t.position;
  UiHit hit = HitTest(t.position);
  if (hit) st.scale = LayoutOf(*hit.object).scale;
  Selectable* sel = hit ? SelectableFor(hit.object) : nullptr;
  if (InputField* f = Focused(); f && static_cast<Selectable*>(f) != sel) f->DeactivateInputField();
  UpdateKeyboard(sel, true);
  PointerEvent e{t.fingerId, t.position, t.position, {}, st.scale};
  if (sel) {
    st.press = {sel->Object().Handle(), sel};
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

void UiSystem::PointerMove(const Touch& t) {
  auto it = pointers_.find(t.fingerId);
  if (it == pointers_.end()) return;
  PointerState& st = it->second;
  PointerEvent e{t.fingerId, t.position, st.pressPosition, t.position - st.lastPosition, st.scale};
  st.lastPosition = t.position;
  auto* sel = static_cast<Selectable*>(Resolve(st.press));
  if (sel && st.pressDelivered) sel->SetPointerInside(SelectableAt(t.position) == sel);

  Component* dc = Resolve(st.drag);
  if (!dc) return;
  if (!st.dragging) {
    if ((t.position - st.pressPosition).Length() < kDragThreshold || !st.dragHandler->HandlesDrag()) return;
    st.dragging = true;
    st.dragHandler->OnBeginDrag(e);
    // The drag takes the finger from a widget under it that does not drag (a button in a scroll view):
    // it is released now and will not be clicked.
    if (sel && dc != static_cast<Component*>(sel)) {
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

void UiSystem::PointerUp(const Touch& t, bool released) {
  auto it = pointers_.find(t.fingerId);
  if (it == pointers_.end()) return;
  PointerState st = it->second;
  pointers_.erase(it);
  PointerEvent e{t.fingerId, t.position, st.pressPosition, t.position - st.lastPosition, st.scale};
  if (auto* sel = static_cast<Selectable*>(Resolve(st.press)); sel && st.pressDelivered) {
    sel->PressEnded();
    sel->OnPointerUp(e);
    // The release may have changed the UI; the click needs the finger still over the same widget.
    if (released && st.eligibleForClick && Resolve(st.press) && sel->IsInteractable() && SelectableAt(t.position) == sel)
      sel->OnPointerClick(e);
  }
  if (st.dragging && Resolve(st.drag)) st.dragHandler->OnEndDrag(e);
}

void UiSystem::UpdateHover() {
  Input* input = scene_.Get<Input>();
  Selectable* now = nullptr;
  if (input && input->HoverPosition()) now = SelectableAt(*input->HoverPosition());
  auto* was = static_cast<Selectable*>(Resolve(hovered_));
  if (was == now) return;
  if (was) was->SetHovered(false);
  if (now) now->SetHovered(true);
  hovered_ = now ? Safe{now->Object().Handle(), now} : Safe{};
}

// A press gives the keyboard to the slider pressed and takes it from any other; the arrow
// keys then move that widget until it is disabled or something else is pressed.
void UiSystem::UpdateKeyboard(Selectable* pressed, bool press) {
  auto* had = static_cast<Selectable*>(Resolve(keyboard_));
  if (press) {
    Selectable* now = pressed && pressed->TakesMoveKeys() && pressed->IsInteractable() ? pressed : nullptr;
    if (had && had != now) had->SetKeyboardSelected(false);
    if (now) now->SetKeyboardSelected(true);
    keyboard_ = now ? Safe{now->Object().Handle(), now} : Safe{};
    return;
  }
  if (!had) return;
  if (!had->IsInteractable()) {
    had->SetKeyboardSelected(false);
    keyboard_ = {};
    return;
  }
  if (Input* input = scene_.Get<Input>()) SendMoveKeys(*had, *input);
}

void UiSystem::Focus(InputField* field) {
  InputField* old = Focused();
  if (old == field) return;
  focused_ = Ref<InputField>(field);
  if (!field) focused_ = Ref<InputField>();
  Input* input = scene_.Get<Input>();
  if (old) old->SetFocused(false);
  if (field) {
    field->SetFocused(true);
    if (input) input->StartTextInput(LayoutOf(field->Object()).ScreenBounds());
  } else if (input) {
    input->StopTextInput();
  }
  if (old) old->onEndEdit.Invoke(scene_, &old->Object());
}

InputField* UiSystem::Focused() const { return focused_.Get(); }

void UiSystem::UpdateFocusedField() {
  InputField* f = Focused();
  Input* input = scene_.Get<Input>();
  if (!f || !input) return;
  if (!f->IsActiveAndEnabled()) {
    f->DeactivateInputField();
    return;
  }
  if (!input->TypedText().empty()) f->Type(input->TypedText());
  if (input->GetKeyDown(Key::Backspace)) f->Backspace();
  if (input->GetKeyDown(Key::Enter)) f->DeactivateInputField();
}

void UiSystem::SyncScrollViews() {
  for (Canvas* c : Canvases()) {
    if (!c->Object().ActiveInHierarchy()) continue;
    for (ScrollRect* s : c->Object().GetComponentsInChildren<ScrollRect>())
      if (s->IsActiveAndEnabled()) s->Sync();
  }
}

void UiSystem::OnPollInput(Scene& scene) {
  FollowScreen();
  renderer_->Attach(scene, *this);  // before the renderer's pass of this frame
  Input* input = scene.Get<Input>();
  if (!input) return;
  if (!locatorSet_) {
    input->SetWidgetLocator([this](const std::string& name) { return Locate(name); });
    locatorSet_ = true;
  }
  input->Poll(scene);  // no-op when it already polled this frame
  bool dragged = false;
  std::vector<Touch> touches = input->Touches();  // handlers may poll nothing, but keep a stable copy
  for (const Touch& t : touches) {
    if (input->IsVirtualFinger(t.fingerId)) continue;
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
    bool listed = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
    if (listed) { ++it; continue; }
    Touch gone;
    gone.fingerId = it->first;
    gone.position = it->second.lastPosition;
    ++it;
    PointerUp(gone, false);
  }
  if (input->ScrollDelta() != 0 && input->HoverPosition()) {
    UiHit h = HitTest(*input->HoverPosition());
    if (Component* d = h ? DragHandlerFor(h.object) : nullptr) {
      dynamic_cast<UiDragHandler*>(d)->OnScroll(input->ScrollDelta());
      dragged = true;
    }
  }
  UpdateHover();
  UpdateKeyboard(nullptr, false);
  UpdateFocusedField();
  if (dragged) SyncScrollViews();
}

// ---- drawing -------------------------------------------------------------------------------------

const UiDrawList& UiSystem::BuildDrawList() {
  uint64_t frame = scene_.GetClock().FrameCount();
  if (listFrame_ == frame) return list_;
  listFrame_ = frame;
  list_.clear();
  FollowScreen();
  UiDrawListBuilder builder(*fonts_, scene_.GetClock().Now(), list_);
  for (Canvas* c : Canvases())
    if (c->Draws()) builder.AddLayer(*c, screen_, Focused());
  return list_;
}

void UiSystem::DrawOverlay() {
  if (renderer_->WantsDrawList()) renderer_->Render(BuildDrawList(), screen_, *fonts_);
  else renderer_->Render({}, screen_, *fonts_);
}

void UiSystem::OnRender(Scene& scene) {
  if (!renderer_->Attach(scene, *this)) DrawOverlay();
}

void UiSystem::OnLevelLoaded(Scene&) { canvasesDirty_ = true; }

void UiSystem::OnObjectDestroyed(Scene&, SceneObject& o) {
  if (o.GetComponent<Canvas>()) canvasesDirty_ = true;
  if (InputField* f = Focused(); f && &f->Object() == &o) focused_ = Ref<InputField>();
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->second.press.handle == o.Handle() || it->second.drag.handle == o.Handle()) {
      // The widget is going: its press ends without a release call into freed memory.
      if (it->second.press.handle == o.Handle()) it->second.press = {};
      if (it->second.drag.handle == o.Handle()) {
        it->second.drag = {};
        it->second.dragging = false;
      }
    }
    ++it;
  }
}

void UiSystem::OnShutdown(Scene&) {
  renderer_->Shutdown();
  pointers_.clear();
}

}  // namespace nl
