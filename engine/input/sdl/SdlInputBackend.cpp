/*
 * Turns SDL mouse, touch, keyboard, window and gamepad events into queued InputEvents. HandleEvent
 * does the translating and appends to queue_, which Poll later drains, so events reach the caller
 * in arrival order. Button flags and stick values persist between events, because one SDL event
 * often tells only part of the state. Positions come out as fractions of the window with y growing
 * upwards, the reverse of SDL. Connect registers for events, and Disconnect must run while SDL is
 * still up because it closes the gamepads.
 */
#include "engine/input/sdl/SdlInputBackend.h"

#include <SDL.h>

#include <optional>

namespace nl {

namespace {

// The fixed keys; every other key is only a control, bound to an action by the game.
std::optional<Key> KeyOf(SDL_Scancode sc) {
  // Scancodes name physical keys, so the result does not depend on the keyboard layout. An empty
  // result also matters to HandleEvent, which holds back presses of such keys while text is being
  // typed.
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_AC_HOME: return Key::Home;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_F3: return Key::Stats;
    default: return std::nullopt;
  }
}

// Gamepad buttons by the names the bindings use.
const char* PadButtonName(Uint8 button) {
  // A null result makes HandleEvent drop the button, so a button needs a name here before it can
  // be bound.
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "Pad A";  // south
    case SDL_CONTROLLER_BUTTON_B: return "Pad B";  // east
    case SDL_CONTROLLER_BUTTON_X: return "Pad X";
    case SDL_CONTROLLER_BUTTON_Y: return "Pad Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Pad Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Pad Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Pad Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "Pad L3";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "Pad R3";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Pad LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Pad RB";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Pad Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Pad Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Pad Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Pad Right";
    default: return nullptr;
  }
}

// The Sint16 range is lopsided, so each side has its own divisor: -32768 gives exactly -1 and
// 32767 exactly 1.
float Axis(Sint16 v) { return v < 0 ? v / 32768.0f : v / 32767.0f; }

// Touch 1 with finger 2 gives 0x1000000001000002. With small ids the top bits stay 0x10, which
// keeps fingers apart from kMousePointer and from the 0 used for hover.
uint64_t FingerKey(SDL_TouchID touch, SDL_FingerID finger) {
  // Finger ids are small and reused per device; the device id keeps two screens apart.
  return (static_cast<uint64_t>(touch) << 24) ^ static_cast<uint64_t>(finger) ^ 0x1000'0000'0000'0000ull;
}

}  // namespace

// Gamepads are started only if video is already running, so building the backend without SDL
// leaves SDL alone.
SdlInputBackend::SdlInputBackend() {
  if (SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no pad is fine: the failure only means no gamepad
}

void SdlInputBackend::Connect(Scene& scene) {
  source_ = SdlEvents(scene);
  if (source_) source_->AddSdlEventListener(this);
}

// Unregisters first, so no event arrives while the pads are being closed. Clearing source_ and
// pads_ makes a second call do nothing.
void SdlInputBackend::Disconnect(Scene&) {
  if (source_) source_->RemoveSdlEventListener(this);
  source_ = nullptr;
  // Before the platform shuts SDL down.
  for (auto* p : pads_) SDL_GameControllerClose(p);
  pads_.clear();
}

SdlInputBackend::~SdlInputBackend() = default;

// The fallback stands unless SDL knows the window. Both sides end up at least 1, since callers
// divide by them.
void SdlInputBackend::WindowSize(uint32_t windowId, int& w, int& h) const {
  w = fallbackW_;
  h = fallbackH_;
  if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
  if (w <= 0) w = 1;
  if (h <= 0) h = 1;
}

void SdlInputBackend::HandleEvent(const SDL_Event& ev) {
  using T = InputEvent::Type;
  // In a 1280x720 window, pixel (320, 180) becomes (0.25, 0.75).
  auto mousePoint = [&](uint32_t window, int x, int y) {
    int w, h;
    WindowSize(window, w, h);
    return Vec2{static_cast<float>(x) / w, 1.0f - static_cast<float>(y) / h};
  };
  auto pointer = [&](T type, uint64_t id, Vec2 p) {
    InputEvent e;
    e.type = type;
    e.pointer = id;
    e.position = p;
    e.normalized = true;
    Push(e);
  };
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry these touches
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      Vec2 p = mousePoint(ev.button.windowID, ev.button.x, ev.button.y);
      // Only a change of state passes. A release that arrives after focus loss has already cleared
      // the flag is therefore ignored.
      if (ev.button.button == SDL_BUTTON_LEFT && down != leftDown_) {
        leftDown_ = down;
        pointer(down ? T::PointerDown : T::PointerUp, kMousePointer, p);
      } else if (ev.button.button == SDL_BUTTON_RIGHT && down != rightDown_) {
        rightDown_ = down;
        InputEvent e;
        e.type = down ? T::LookDragBegin : T::LookDragEnd;
        Push(e);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      Vec2 p = mousePoint(ev.motion.windowID, ev.motion.x, ev.motion.y);
      if (leftDown_) pointer(T::PointerMove, kMousePointer, p);
      else pointer(T::Hover, 0, p);
      // With both buttons held, one motion yields a pointer move and a look drag. The delta is a
      // share of the window: 64 pixels right in 1280 gives 0.05.
      if (rightDown_) {
        int w, h;
        WindowSize(ev.motion.windowID, w, h);
        InputEvent e;
        e.type = T::LookDragMove;
        e.normalized = true;
        e.delta = {static_cast<float>(ev.motion.xrel) / w, -static_cast<float>(ev.motion.yrel) / h};
        Push(e);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      InputEvent e;
      e.type = T::Scroll;
      e.delta = {0, ev.wheel.preciseY};
      Push(e);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      T type = ev.type == SDL_FINGERDOWN ? T::PointerDown : ev.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove;
      pointer(type, FingerKey(ev.tfinger.touchId, ev.tfinger.fingerId), Vec2{ev.tfinger.x, 1.0f - ev.tfinger.y});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (ev.key.repeat) break;
      const auto key = KeyOf(ev.key.keysym.scancode);
      // While a field is focused, the keys it types belong to it; releases always pass, so nothing sticks.
      const bool typing = textInput_ && ev.type == SDL_KEYDOWN;
      // Fixed keys such as Enter and Backspace still pass here; typed characters arrive through
      // SDL_TEXTINPUT instead.
      if (typing && !key) break;
      InputEvent e;
      e.type = ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
      // Key::Count stands for "not a fixed key"; the control name then identifies it.
      e.key = key.value_or(Key::Count);
      if (const char* name = SDL_GetScancodeName(ev.key.keysym.scancode); name && *name) e.control = name;
      Push(e);
      break;
    }
    case SDL_TEXTINPUT: {
      if (!textInput_) break;
      InputEvent e;
      e.type = T::Text;
      e.text = ev.text.text;
      Push(e);
      break;
    }
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_LEAVE) {
        InputEvent e;
        e.type = T::HoverLeave;
        Push(e);
      } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // A button released outside the window never reaches us: let go of everything now.
        if (leftDown_) pointer(T::PointerCancel, kMousePointer, {});
        if (rightDown_) {
          InputEvent e;
          e.type = T::LookDragEnd;
          Push(e);
        }
        // Cleared after the checks above, which need the old values to know what to end.
        leftDown_ = rightDown_ = false;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: {
      InputEvent e;
      e.type = T::CancelAll;
      Push(e);
      leftDown_ = rightDown_ = false;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, but in the removal event it is an instance id, hence the
      // lookup through the joystick below.
      if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) pads_.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (size_t i = 0; i < pads_.size(); ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == ev.cdevice.which) {
          SDL_GameControllerClose(pads_[i]);
          pads_.erase(pads_.begin() + static_cast<long>(i));
          break;
        }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // Each event carries one axis, so the other is remembered and both are sent. Full right,
      // then full up (-32768), ends as (1, 1) because SDL's y points down.
      float v = Axis(ev.caxis.value);
      bool left = true;
      switch (ev.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: leftStick_[0] = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: leftStick_[1] = -v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: rightStick_[0] = v; left = false; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: rightStick_[1] = -v; left = false; break;
        // Other axes, such as the triggers, queue nothing.
        default: return;
      }
      InputEvent e;
      e.type = left ? T::PadStick : T::LookStick;
      e.delta = left ? Vec2{leftStick_[0], leftStick_[1]} : Vec2{rightStick_[0], rightStick_[1]};
      Push(e);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = PadButtonName(ev.cbutton.button);
      if (!name) break;
      InputEvent e;
      e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? T::KeyDown : T::KeyUp;
      // Pad Back doubles as the fixed Back key, like Escape, and still carries its own control
      // name.
      e.key = ev.cbutton.button == SDL_CONTROLLER_BUTTON_BACK ? Key::Back : Key::Count;
      e.control = name;
      Push(e);
      break;
    }
    default: break;
  }
}

// Appends, so whatever `out` already holds is kept.
void SdlInputBackend::Poll(std::vector<InputEvent>& out) {
  for (auto& e : queue_) out.push_back(std::move(e));
  queue_.clear();
}

void SdlInputBackend::StartTextInput(const Rect& area) {
  // Set before the video check, so HandleEvent filters keys and accepts text even when SDL video
  // is not running.
  textInput_ = true;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_StartTextInput();
  // An area without width leaves the hint rectangle unchanged. With height 720, an area at y 100
  // and 40 high gets its top at 720 - 140 = 580.
  if (area.width > 0) {
    // SDL wants window coordinates from the top; the platform maps render pixels to the window 1:1
    // closely enough for a keyboard hint.
    SDL_Rect r{static_cast<int>(area.x), fallbackH_ - static_cast<int>(area.y + area.height),
               static_cast<int>(area.width), static_cast<int>(area.height)};
    SDL_SetTextInputRect(&r);
  }
}

void SdlInputBackend::StopTextInput() {
  textInput_ = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace nl
