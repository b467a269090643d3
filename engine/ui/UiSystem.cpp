/*
 * Each frame runs in two halves. Polling takes the screen size, routes touches, then updates
 * hover, arrow keys and typing; rendering builds a draw list at most once per frame and hands it
 * to the backend. Both halves walk the same sorted layer list, forwards to draw and backwards to
 * hit-test, so what is seen on top is what gets touched. The list of layers is cached and rebuilt
 * only after it was marked dirty.
 */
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
#include "engine/ui/UiWidgetLocator.h"

namespace nl {

// The router only stores the reference to this object, so passing it before construction ends does
// no harm.
UiSystem::UiSystem(Scene& scene, std::unique_ptr<UiRenderer> renderer, std::unique_ptr<Fonts> fonts)
    : scene_(scene), renderer_(std::move(renderer)), fonts_(std::move(fonts)), router_(scene, *this) {}

UiSystem::~UiSystem() = default;

const std::vector<Canvas*>& UiSystem::Canvases() {
  if (canvasesDirty_) {
    canvasesDirty_ = false;
    canvases_.clear();
    scene_.ForEachDepthFirst([&](SceneObject& o) {
      // An object on its way out may still be in the tree; its canvas must not get back into the
      // cache.
      if (o.IsBeingDestroyed()) return;
      if (Canvas* c = o.GetComponent<Canvas>()) canvases_.push_back(c);
    });
  }
  // Sort orders may change at run time; ties keep the load order.
  sorted_ = canvases_;
  // The sort must be stable: layers loaded as A, B, C with orders 1, 0, 1 come out as B, A, C. The
  // next call rewrites the returned vector.
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return sorted_;
}

void UiSystem::FollowScreen() {
  // Without a platform the last size stays, either the default or the one given to SetScreenSize.
  if (Platform* p = scene_.Get<Platform>())
    screen_ = {static_cast<float>(p->ScreenWidth()), static_cast<float>(p->ScreenHeight())};
}

// ---- hit-testing (engine/ui/UiHitTest.h) ---------------------------------------------------------------------------------

UiHit UiSystem::HitTest(Vec2 p) {
  const auto& list = Canvases();
  // The index is tested before it is decremented, so the unsigned count runs down to 0 without
  // wrapping.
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
  // A lookup can come outside the frame's poll, so the size is refreshed before positions are
  // worked out.
  FollowScreen();
  return LocateWidget(scene_, *this, name);
}

// ---- typing ------------------------------------------------------------------------------------

void UiSystem::Focus(InputField* field) {
  InputField* old = Focused();
  if (old == field) return;
  // The new focus is stored before any callback, so code that asks Focused() from one sees the new
  // field, and focusing the same field again returns early. onEndEdit runs last, when text input
  // is already settled. Moving straight from one field to another restarts text input at the new
  // bounds without stopping it.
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
  // Typed text goes in before the keys are read, so letters arriving in the same frame as Enter
  // still reach the field.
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
  // Attach is called each frame, even when there is no input, so this comes before the early
  // return below.
  renderer_->Attach(scene, *this);  // before the renderer's pass of this frame
  Input* input = scene.Get<Input>();
  if (!input) return;
  if (!locatorSet_) {
    input->SetWidgetLocator([this](const std::string& name) { return Locate(name); });
    locatorSet_ = true;
  }
  input->Poll(scene);  // no-op when it already polled this frame
  std::vector<Touch> touches = input->Touches();  // handlers may poll nothing, but keep a stable copy
  bool dragged = router_.Route(*input, touches);
  router_.UpdateHover(input);
  router_.UpdateKeyboard(input);
  UpdateFocusedField();
  // Runs after routing, so the scroll views sync to where this frame's drags left them.
  if (dragged) SyncScrollViews();
}

// ---- drawing -------------------------------------------------------------------------------------

const UiDrawList& UiSystem::BuildDrawList() {
  uint64_t frame = scene_.GetClock().FrameCount();
  // listFrame_ starts at the largest 64-bit value, so frame 0 still builds. A second call in the
  // same frame returns the same list, even if widgets changed in between.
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
  // A backend that wants no list is still called every time, with an empty one, which saves the
  // layout and text work.
  if (renderer_->WantsDrawList()) renderer_->Render(BuildDrawList(), screen_, *fonts_);
  else renderer_->Render({}, screen_, *fonts_);
}

void UiSystem::OnRender(Scene& scene) {
  // When Attach returns true the backend draws in another subsystem's pass, and drawing here would
  // draw the UI twice.
  if (!renderer_->Attach(scene, *this)) DrawOverlay();
}

void UiSystem::OnLevelLoaded(Scene&) { canvasesDirty_ = true; }

void UiSystem::OnObjectDestroyed(Scene&, SceneObject& o) {
  // The cached layer pointer would dangle, so the next Canvases() call collects them afresh.
  if (o.GetComponent<Canvas>()) canvasesDirty_ = true;
  if (InputField* f = Focused(); f && &f->Object() == &o) focused_ = Ref<InputField>();
  router_.Forget(o);
}

void UiSystem::OnShutdown(Scene&) {
  renderer_->Shutdown();
  // Fingers still down are dropped without release or cancel calls to their widgets.
  router_.Clear();
}

}  // namespace nl
