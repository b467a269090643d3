#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace nl {

namespace {
constexpr float kStickDeadZone = 0.25f;
// The pad finger stays this fraction of the way from the pad's centre to its edge, so it is always
// inside the rectangle (also on the diagonals).
constexpr float kPadReach = 0.9f;
}  // namespace

Input::Input() {
  // The fixed keys keep their meaning whatever the game binds (the backends' names for them).
  for (const char* c : {"Escape", "AC Back", "Home", "AC Home", "Return", "Keypad Enter", "Backspace", "F3",
                        "Pad Back", "Pad Guide"})
    bindings_.Reserve(c);
}

bool Input::Held(const std::string& control) const {
  return std::find(heldControls_.begin(), heldControls_.end(), control) != heldControls_.end();
}

bool Input::GetActionDown(std::string_view action) const {
  auto bound = [&](const std::string& c) {
    auto a = bindings_.ActionOf(c);
    return a && *a == action;
  };
  bool pressed = false;
  for (const std::string& c : downControls_) pressed |= bound(c);
  if (!pressed) return false;
  // Held already by another control since an earlier frame: not pressed again.
  for (const std::string& c : heldControls_)
    if (bound(c) && std::find(downControls_.begin(), downControls_.end(), c) == downControls_.end()) return false;
  return true;
}

bool Input::GetAction(std::string_view action) const {
  for (const std::string& c : heldControls_)
    if (auto a = bindings_.ActionOf(c); a && *a == action) return true;
  return false;
}

void Input::CaptureNextControl(ControlKind kind) {
  capturing_ = true;
  captureKind_ = kind;
}

Input::~Input() = default;

void Input::AddBackend(std::unique_ptr<InputBackend> backend) {
  if (textInput_) backend->StartTextInput({});
  backends_.push_back(std::move(backend));
}

bool Input::IsVirtualFinger(int fingerId) const {
  return tracker_.FingerIdOf(kPadPointer) == fingerId || tracker_.FingerIdOf(kLookPointer) == fingerId ||
         tracker_.FingerIdOf(kLookPointer2) == fingerId;
}

Vec2 Input::VirtualLookAnchor() const { return lookAnchor_ ? *lookAnchor_ : screen_ * 0.5f; }

void Input::StartTextInput(const Rect& area) {
  textInput_ = true;
  for (auto& b : backends_) b->StartTextInput(area);
}

void Input::StopTextInput() {
  if (!textInput_) return;
  textInput_ = false;
  for (auto& b : backends_) b->StopTextInput();
}

void Input::PlayScript(std::unique_ptr<InputReplay> player) { script_ = std::move(player); }

WidgetLocation Input::LocateWidget(const std::string& name) const {
  if (!locator_) return {std::nullopt, "no user interface is installed to find \"" + name + "\""};
  return locator_(name);
}

Vec2 Input::ToPixels(const InputEvent& e, Vec2 v) const {
  return e.normalized ? Vec2{v.x * screen_.x, v.y * screen_.y} : v;
}

void Input::Poll(Scene& scene) {
  const Clock& clock = scene.GetClock();
  if (polledOnce_ && polledFrame_ == clock.FrameCount()) return;
  polledOnce_ = true;
  polledFrame_ = clock.FrameCount();

  bool toBackground = false;
  if (Platform* p = scene.Get<Platform>()) {
    screen_ = {static_cast<float>(p->ScreenWidth()), static_cast<float>(p->ScreenHeight())};
    for (const PlatformEvent& e : p->EventsThisFrame())
      toBackground |= e.type == PlatformEventType::EnteredBackground;
  }
  for (; connected_ < backends_.size(); ++connected_) backends_[connected_]->Connect(scene);

  keyDown_.fill(false);
  downControls_.clear();
  captured_.reset();
  typed_.clear();
  scroll_ = 0;
  lookDragDelta_ = {};
  tracker_.BeginFrame();

  if (script_) script_->Emit(clock.Now(), *this, &scene);
  events_.clear();
  for (auto& b : backends_) b->Poll(events_);
  for (const InputEvent& e : events_) Apply(e);
  if (toBackground) {
    // A hidden app keeps no fingers or held keys, whichever backend saw them go down.
    InputEvent all;
    all.type = InputEvent::Type::CancelAll;
    Apply(all);
  }
  UpdateVirtualFingers(clock.DeltaTime());
  tracker_.EndFrame();
}

void Input::OnShutdown(Scene& scene) {
  for (size_t i = 0; i < connected_; ++i) backends_[i]->Disconnect(scene);
  connected_ = 0;
}

void Input::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::PointerDown: tracker_.Down(e.pointer, ToPixels(e, e.position)); break;
    case T::PointerMove: tracker_.Move(e.pointer, ToPixels(e, e.position)); break;
    case T::PointerUp:
      if (e.hasPosition) tracker_.Up(e.pointer, ToPixels(e, e.position));
      else tracker_.Up(e.pointer);
      break;
    case T::PointerCancel: tracker_.Cancel(e.pointer); break;
    case T::CancelAll:
      tracker_.CancelAll();
      keyHeld_.fill(false);
      heldControls_.clear();
      swallowed_.clear();
      padStick_ = lookStick_ = {};
      lookDragging_ = false;
      break;
    case T::KeyDown:
    case T::KeyUp: ApplyControl(e); break;
    case T::Text:
      if (textInput_) typed_ += e.text;
      break;
    case T::Hover: hover_ = ToPixels(e, e.position); break;
    case T::HoverLeave: hover_.reset(); break;
    case T::Scroll: scroll_ += e.delta.y; break;
    case T::PadStick: padStick_ = e.delta; break;
    case T::LookStick: lookStick_ = e.delta; break;
    case T::LookDragBegin: lookDragging_ = true; break;
    case T::LookDragMove:
      if (lookDragging_) lookDragDelta_ += ToPixels(e, e.delta);
      break;
    case T::LookDragEnd: lookDragging_ = false; break;
  }
}

void Input::ApplyControl(const InputEvent& e) {
  const bool down = e.type == InputEvent::Type::KeyDown;
  const std::string& c = e.control;
  if (!c.empty()) {
    auto swallowed = std::find(swallowed_.begin(), swallowed_.end(), c);
    if (!down && swallowed != swallowed_.end()) {
      swallowed_.erase(swallowed);  // its release belongs to the capture too
      return;
    }
    if (down && capturing_ && (KeyBindings::KindOf(c) == captureKind_ || bindings_.IsReserved(c))) {
      capturing_ = false;
      captured_ = c;
      swallowed_.push_back(c);
      return;
    }
    if (down && !Held(c)) {
      heldControls_.push_back(c);
      downControls_.push_back(c);
    } else if (!down) {
      heldControls_.erase(std::remove(heldControls_.begin(), heldControls_.end(), c), heldControls_.end());
    }
  }
  if (e.key == Key::Count) return;
  const size_t k = static_cast<size_t>(e.key);
  if (down) {
    if (!keyHeld_[k]) keyDown_[k] = true;
    keyHeld_[k] = true;
  } else {
    keyHeld_[k] = false;
  }
}

void Input::UpdateVirtualFingers(float dt) {
  // Movement pad: the stick wins over the keys when it is deflected.
  Vec2 dir{};
  if (std::fabs(padStick_.x) > kStickDeadZone || std::fabs(padStick_.y) > kStickDeadZone) {
    dir = {Clamp(padStick_.x, -1, 1), Clamp(padStick_.y, -1, 1)};
  } else {
    auto on = [&](Key k, std::string_view action) { return GetKey(k) || GetAction(action) ? 1.0f : 0.0f; };
    dir.x = on(Key::Right, kWalkRight) - on(Key::Left, kWalkLeft);
    dir.y = on(Key::Up, kWalkForward) - on(Key::Down, kWalkBack);
  }
  bool padWanted = (dir.x != 0 || dir.y != 0) && padRect_.width > 0 && padRect_.height > 0;
  if (padWanted) {
    Vec2 c = padRect_.Center();
    Vec2 p{c.x + dir.x * padRect_.width * 0.5f * kPadReach, c.y + dir.y * padRect_.height * 0.5f * kPadReach};
    if (tracker_.IsDown(kPadPointer)) tracker_.Move(kPadPointer, p);
    else tracker_.Down(kPadPointer, p);
  } else if (tracker_.IsDown(kPadPointer)) {
    tracker_.Up(kPadPointer);
  }

  // Look finger: the right mouse button drags it, the right stick pushes it. Two pointers take turns
  // holding it; the one handed over last frame lets go now.
  const uint64_t spare = lookPointer_ == kLookPointer ? kLookPointer2 : kLookPointer;
  if (tracker_.IsDown(spare)) tracker_.Up(spare);
  Vec2 lookStick = lookStick_;
  if (std::fabs(lookStick.x) <= kStickDeadZone && std::fabs(lookStick.y) <= kStickDeadZone) {
    // The look keys push like a stick held all the way over.
    auto on = [&](std::string_view action) { return GetAction(action) ? 1.0f : 0.0f; };
    lookStick = {on(kLookRight) - on(kLookLeft), on(kLookUp) - on(kLookDown)};
  }
  bool stick = std::fabs(lookStick.x) > kStickDeadZone || std::fabs(lookStick.y) > kStickDeadZone;
  bool lookWanted = lookDragging_ || stick;
  if (!lookWanted) {
    if (tracker_.IsDown(lookPointer_)) tracker_.Up(lookPointer_);
    return;
  }
  Vec2 anchor = VirtualLookAnchor();
  if (!tracker_.IsDown(lookPointer_)) {
    // A finger lifted this frame cannot go down again before the next one.
    if (!tracker_.PositionOf(lookPointer_)) tracker_.Down(lookPointer_, anchor);
    return;
  }
  Vec2 p = *tracker_.PositionOf(lookPointer_);
  p += lookDragDelta_;
  if (stick) p += Vec2{Clamp(lookStick.x, -1, 1), Clamp(lookStick.y, -1, 1)} * (lookStickSpeed * dt);
  tracker_.Move(lookPointer_, p);
  // Keep the finger near its anchor, so a long turn never walks it onto the pad or off the screen: a
  // second finger goes down at the anchor in the same frame and carries on. It is listed after this
  // one, so a reader that measures from the last point sees every frame's whole motion; a lift and a
  // fresh grip would lose two frames each time, a larger share of the turn the slower the frames.
  float reach = std::min(screen_.x, screen_.y) * 0.3f;
  if ((p - anchor).Length() > reach && !tracker_.PositionOf(spare)) {
    tracker_.Down(spare, anchor);
    lookPointer_ = spare;
  }
}

}  // namespace nl
