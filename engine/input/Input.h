// The Input subsystem: every frame it polls its backends (SDL, scripted) and gives the game touches with
// phases, key-down events for Back and Home, and the text typed into a focused input field. On desktop
// the movement keys (WASD, arrows) and a gamepad's left stick hold a virtual finger on the movement pad
// rectangle the game registers, and the right mouse button or the right stick drag a virtual look
// finger, so the game only ever reads touches. Keys and pad buttons other than the fixed ones (Back,
// Home, Enter, Backspace, F3) press actions through the bindings the game configures (KeyBindings.h);
// the walk and look actions named below drive the virtual fingers. Main thread only; polled at the start of every frame.
//
//   Input* input = scene.Get<Input>();
//   for (const Touch& t : input->Touches()) ...
//   if (input->GetKeyDown(Key::Back)) ...
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/input/InputBackend.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchTracker.h"

namespace nl {

class Input;
class ScriptedInput;

// A replay that queues its due events on the scripted backend at the start of each poll (the text
// scripts of engine/input/scripted/InputScript.h).
class InputReplay {
 public:
  virtual ~InputReplay() = default;
  // Queues every event due at `now` (seconds); calls written in the replay run on `scene`.
  virtual void Emit(double now, Input& input, Scene* scene) = 0;
  virtual bool Finished() const = 0;
  // Problems met while replaying, e.g. a click on a widget that is not on screen ("<name>:<line>: ...").
  virtual const std::vector<std::string>& Errors() const = 0;
};

// Where a named widget is on screen, for scripted clicks: its centre in pixels, or why it cannot be tapped.
struct WidgetLocation {
  std::optional<Vec2> position;
  std::string error;
};

class Input : public Subsystem {
 public:
  Input();
  ~Input() override;

  // The touches of this frame, in the order their fingers went down.
  const std::vector<Touch>& Touches() const { return tracker_.Touches(); }
  int TouchCount() const { return static_cast<int>(tracker_.Touches().size()); }
  // True when the touch belongs to the keyboard/gamepad pad finger or the look finger. UI widgets ignore
  // them; game code does not need to care.
  bool IsVirtualFinger(int fingerId) const;

  bool GetKeyDown(Key k) const { return keyDown_[static_cast<size_t>(k)]; }  // went down this frame
  bool GetKey(Key k) const { return keyHeld_[static_cast<size_t>(k)]; }      // held now

  // Actions by name through the bindings: pressed this frame, and held now, by any control bound to it.
  bool GetActionDown(std::string_view action) const;
  bool GetAction(std::string_view action) const;
  KeyBindings& Bindings() { return bindings_; }
  const KeyBindings& Bindings() const { return bindings_; }
  // The actions the virtual fingers read: walking holds the pad finger, looking pushes the look finger
  // as the right stick would. The game binds them like its own.
  static constexpr std::string_view kWalkForward = "walkForward", kWalkBack = "walkBack", kWalkLeft = "walkLeft",
                                    kWalkRight = "walkRight";
  static constexpr std::string_view kLookUp = "lookUp", kLookDown = "lookDown", kLookLeft = "lookLeft",
                                    kLookRight = "lookRight";

  // For rebinding: the next press of a control of `kind`, or of a reserved control (which the caller
  // takes as a cancel), is taken instead of acting, and CapturedControl names it in that frame.
  void CaptureNextControl(ControlKind kind);
  void StopCapture() { capturing_ = false; }
  bool Capturing() const { return capturing_; }
  const std::optional<std::string>& CapturedControl() const { return captured_; }

  // The mouse position when it hovers with no button held (desktop only), for widget highlights.
  std::optional<Vec2> HoverPosition() const { return hover_; }
  float ScrollDelta() const { return scroll_; }  // wheel clicks this frame

  // Text typing for input fields (opens the on-screen keyboard on phones).
  void StartTextInput(const Rect& area);
  void StopTextInput();
  bool TextInputActive() const { return textInput_; }
  const std::string& TypedText() const { return typed_; }  // UTF-8 typed this frame

  // The movement pad the keyboard and left stick drive, in screen pixels (bottom-left origin). An empty
  // rectangle (the default) means no pad finger.
  void SetVirtualPadRect(const Rect& r) { padRect_ = r; }
  const Rect& VirtualPadRect() const { return padRect_; }
  // Where the virtual look finger goes down (screen pixels); default the centre of the screen.
  void SetVirtualLookAnchor(Vec2 p) { lookAnchor_ = p; }
  Vec2 VirtualLookAnchor() const;
  float lookStickSpeed = 900;  // pixels per second of look drag at full right-stick deflection

  // The screen (render) resolution positions are measured in; follows the platform every frame.
  void SetScreenSize(Vec2 pixels) { screen_ = pixels; }
  Vec2 ScreenSize() const { return screen_; }

  // Backends. InstallInput always adds the scripted one (tests and replays write to it) and names it
  // with SetScripted.
  void AddBackend(std::unique_ptr<InputBackend> backend);
  void SetScripted(ScriptedInput* scripted) { scripted_ = scripted; }
  ScriptedInput& Scripted() { return *scripted_; }
  template <class T>
  T* Backend() const {
    for (auto& b : backends_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }

  // Replays a script (see InputScript.h); clicks by object name are located through the locator the
  // UI installs. Errors met while replaying (an unknown widget) are kept here and printed to stderr.
  void PlayScript(std::unique_ptr<InputReplay> player);
  InputReplay* Script() const { return script_.get(); }
  void SetWidgetLocator(std::function<WidgetLocation(const std::string& name)> f) { locator_ = std::move(f); }
  WidgetLocation LocateWidget(const std::string& name) const;

  // Polls once per frame; later calls in the same frame do nothing (the UI may ask first).
  void Poll(Scene& scene);
  uint64_t PolledFrame() const { return polledFrame_; }

  void OnPollInput(Scene& scene) override { Poll(scene); }
  void OnShutdown(Scene& scene) override;

  // Pointer keys of the virtual fingers (backends use any other values).
  static constexpr uint64_t kPadPointer = 0xFFFF'FFFF'0000'0001ull;
  static constexpr uint64_t kLookPointer = 0xFFFF'FFFF'0000'0002ull;
  static constexpr uint64_t kLookPointer2 = 0xFFFF'FFFF'0000'0003ull;  // takes over a long look drag

 private:
  void Apply(const InputEvent& e);
  void ApplyControl(const InputEvent& e);
  bool Held(const std::string& control) const;
  void UpdateVirtualFingers(float dt);
  Vec2 ToPixels(const InputEvent& e, Vec2 v) const;

  TouchTracker tracker_;
  std::vector<std::unique_ptr<InputBackend>> backends_;
  size_t connected_ = 0;  // backends_[0, connected_) are connected
  ScriptedInput* scripted_ = nullptr;
  std::unique_ptr<InputReplay> script_;
  std::function<WidgetLocation(const std::string&)> locator_;
  std::vector<InputEvent> events_;
  std::array<bool, static_cast<size_t>(Key::Count)> keyDown_{};
  std::array<bool, static_cast<size_t>(Key::Count)> keyHeld_{};
  KeyBindings bindings_;
  std::vector<std::string> heldControls_;
  std::vector<std::string> downControls_;  // went down this frame
  std::vector<std::string> swallowed_;     // taken by a capture and still held
  bool capturing_ = false;
  ControlKind captureKind_ = ControlKind::Keyboard;
  std::optional<std::string> captured_;
  std::optional<Vec2> hover_;
  float scroll_ = 0;
  bool textInput_ = false;
  std::string typed_;
  Rect padRect_{};
  std::optional<Vec2> lookAnchor_;
  Vec2 padStick_{};
  Vec2 lookStick_{};
  bool lookDragging_ = false;
  Vec2 lookDragDelta_{};
  uint64_t lookPointer_ = kLookPointer;  // the pointer holding the look finger now
  Vec2 screen_{1280, 720};
  uint64_t polledFrame_ = 0;
  bool polledOnce_ = false;
};

}  // namespace nl
