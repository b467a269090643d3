// The bindings of controls to actions: binding with its refusals, reset, the stored text and what a
// stored text may not do; and the input layer pressing actions, driving the virtual fingers with them,
// and holding a control back for rebinding.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/input/KeyBindings.h"
#include "engine/input/sdl/SdlInputBackend.h"
#include "tests/engine/input/InputFixture.h"

namespace nl::test {
namespace {

KeyBindings Sample() {
  KeyBindings kb;
  kb.Reserve("Escape");
  kb.Define("forward", {"W", "Up", "Pad Up"});
  kb.Define("open", {"E", "Pad A"});
  kb.Define("hide", {"Q", "E", "Escape"});  // E is open's, Escape is fixed: both dropped
  return kb;
}

std::string Of(const KeyBindings& kb, const std::string& control) { return kb.ActionOf(control).value_or(""); }

TEST(KeyBindings, DefaultsBindingAndItsRefusals) {
  KeyBindings kb = Sample();
  EXPECT_EQ(kb.Find("hide")->controls, (std::vector<std::string>{"Q"}));
  EXPECT_EQ(kb.ControlsOf("forward", ControlKind::Keyboard), (std::vector<std::string>{"W", "Up"}));
  EXPECT_EQ(kb.ControlsOf("forward", ControlKind::Gamepad), (std::vector<std::string>{"Pad Up"}));

  // A key replaces every key of the action, in the place of the first; pad buttons stay.
  ASSERT_TRUE(kb.Bind("forward", "Z").ok);
  EXPECT_EQ(kb.Find("forward")->controls, (std::vector<std::string>{"Z", "Pad Up"}));
  EXPECT_EQ(Of(kb, "W"), "");
  ASSERT_TRUE(kb.Bind("forward", "Pad Y").ok);
  EXPECT_EQ(kb.Find("forward")->controls, (std::vector<std::string>{"Z", "Pad Y"}));
  EXPECT_TRUE(kb.Bind("forward", "Z").ok);  // its own key again: no change
  EXPECT_EQ(kb.Find("forward")->controls, (std::vector<std::string>{"Z", "Pad Y"}));

  struct Refused {
    const char* action;
    const char* control;
    const char* conflict;
    bool reserved;
  };
  for (const Refused& r : {Refused{"hide", "E", "open", false}, Refused{"open", "Pad Y", "forward", false},
                           Refused{"open", "Escape", "", true}, Refused{"nothing", "K", "", false},
                           Refused{"open", "", "", false}}) {
    SCOPED_TRACE(std::string(r.action) + " " + r.control);
    const std::string before = kb.ToText();
    const auto result = kb.Bind(r.action, r.control);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.conflict, r.conflict);
    EXPECT_EQ(result.reserved, r.reserved);
    EXPECT_EQ(kb.ToText(), before);
  }

  EXPECT_FALSE(kb.AllDefaults());
  kb.ResetToDefaults();
  EXPECT_TRUE(kb.AllDefaults());
  EXPECT_EQ(Of(kb, "W"), "forward");
  EXPECT_EQ(Of(kb, "Pad Y"), "");
}

TEST(KeyBindings, TheStoredTextReadsBackAndBadTextChangesNothing) {
  KeyBindings kb = Sample();
  ASSERT_TRUE(kb.Bind("open", "F").ok);
  ASSERT_TRUE(kb.Bind("hide", "E").ok);  // free since open moved to F
  const std::string text = kb.ToText();
  EXPECT_EQ(text, R"({"forward":["W","Up","Pad Up"],"open":["F","Pad A"],"hide":["E"]})");

  KeyBindings later = Sample();
  ASSERT_TRUE(later.FromText(text));
  EXPECT_EQ(later.ToText(), text);
  // Actions the text does not name keep their defaults; actions the game no longer has are skipped.
  KeyBindings partial = Sample();
  ASSERT_TRUE(partial.FromText(R"({"open":["O"],"jump":["Space"]})"));
  EXPECT_EQ(Of(partial, "O"), "open");
  EXPECT_EQ(Of(partial, "W"), "forward");
  EXPECT_EQ(Of(partial, "Space"), "");

  const char* const bad[] = {
      "",                                     // nothing
      "{\"open\": [\"F\"",                    // cut short
      "[\"F\"]",                              // not an object
      R"({"open": "F"})",                     // not a list
      R"({"open": [7]})",                     // not a name
      R"({"open": [""]})",                    // an empty name
      R"({"open": ["Escape"]})",              // a fixed key
      R"({"open": ["Q"]})",                   // hide keeps its default Q: bound twice
      R"({"open": ["K"], "hide": ["K"]})",    // bound twice
  };
  for (const char* t : bad) {
    SCOPED_TRACE(t);
    KeyBindings kb2 = Sample();
    const std::string before = kb2.ToText();
    std::string error;
    EXPECT_FALSE(kb2.FromText(t, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(kb2.ToText(), before);
  }
}

class BoundInput : public InputFixture {
 protected:
  BoundInput() {
    input.Bindings().Define(std::string(Input::kWalkForward), {"W"});
    input.Bindings().Define(std::string(Input::kLookRight), {"L"});
    input.Bindings().Define("open", {"E", "Pad A"});
    input.SetVirtualPadRect({0, 0, 300, 300});
    input.SetVirtualLookAnchor({900, 400});
  }
};

TEST_F(BoundInput, ControlsPressTheirActionsAndDriveTheVirtualFingers) {
  Script().ControlDown("E");
  Frame();
  EXPECT_TRUE(input.GetActionDown("open"));
  EXPECT_TRUE(input.GetAction("open"));
  Script().ControlDown("Pad A");  // a second control of a held action
  Frame();
  EXPECT_FALSE(input.GetActionDown("open"));
  Script().ControlUp("E");
  Frame();
  EXPECT_TRUE(input.GetAction("open"));  // still held by the pad button
  Script().ControlUp("Pad A");
  Frame();
  EXPECT_FALSE(input.GetAction("open"));

  // The walk key holds the pad finger above the pad's centre; the look key pushes the look finger.
  Script().ControlDown("W");
  Script().ControlDown("L");
  Frame();
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_GT(input.Touches()[0].position.y, 150);
  EXPECT_GT(input.Touches()[1].position.x, 900);
  // Rebound, the old key does nothing.
  ASSERT_TRUE(input.Bindings().Bind(std::string(Input::kWalkForward), "Z").ok);
  Frame();
  Frame();
  EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(BoundInput, ACaptureTakesTheNextControlOfItsKindAndHoldsItBack) {
  input.CaptureNextControl(ControlKind::Keyboard);
  Script().PressControl("Pad A");  // the other kind passes on
  Frame();
  EXPECT_TRUE(input.GetActionDown("open"));
  EXPECT_FALSE(input.CapturedControl());
  EXPECT_TRUE(input.Capturing());
  Script().PressControl("E");
  Frame();
  ASSERT_TRUE(input.CapturedControl());
  EXPECT_EQ(*input.CapturedControl(), "E");
  EXPECT_FALSE(input.GetActionDown("open"));
  EXPECT_FALSE(input.Capturing());
  Frame();
  EXPECT_FALSE(input.CapturedControl());  // for one frame only
  EXPECT_FALSE(input.GetAction("open"));  // its release went with it

  // A fixed key ends any capture and reaches nothing else, not even as the back key.
  input.CaptureNextControl(ControlKind::Gamepad);
  Script().PressControl("Escape");
  Frame();
  ASSERT_TRUE(input.CapturedControl());
  EXPECT_EQ(*input.CapturedControl(), "Escape");
  EXPECT_FALSE(input.GetKeyDown(Key::Back));
  Script().PressControl("Escape");
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::Back));
}

TEST_F(BoundInput, TheSdlBackendNamesKeysAndPadButtonsAndKeepsTheFixedKeys) {
  auto b = std::make_unique<SdlInputBackend>();
  SdlInputBackend* sdl = b.get();
  input.AddBackend(std::move(b));
  auto key = [&](SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    sdl->HandleEvent(e);
  };
  auto button = [&](Uint8 which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = which;
    sdl->HandleEvent(e);
  };
  key(SDL_SCANCODE_E, true);
  Frame();
  EXPECT_TRUE(input.GetActionDown("open"));
  key(SDL_SCANCODE_E, false);
  button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  EXPECT_TRUE(input.GetActionDown("open"));
  button(SDL_CONTROLLER_BUTTON_A, false);
  // Rebinding takes the names the backend gives.
  input.CaptureNextControl(ControlKind::Keyboard);
  key(SDL_SCANCODE_LCTRL, true);
  Frame();
  ASSERT_TRUE(input.CapturedControl());
  EXPECT_EQ(*input.CapturedControl(), "Left Ctrl");
  key(SDL_SCANCODE_LCTRL, false);
  input.CaptureNextControl(ControlKind::Gamepad);
  button(SDL_CONTROLLER_BUTTON_START, true);
  Frame();
  ASSERT_TRUE(input.CapturedControl());
  EXPECT_EQ(*input.CapturedControl(), "Pad Start");
  button(SDL_CONTROLLER_BUTTON_START, false);
  // Escape and the pad's Back stay the back key, and can never be bound.
  key(SDL_SCANCODE_ESCAPE, true);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::Back));
  key(SDL_SCANCODE_ESCAPE, false);
  button(SDL_CONTROLLER_BUTTON_BACK, true);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::Back));
  EXPECT_TRUE(input.Bindings().Bind("open", "Pad Back").reserved);
  EXPECT_TRUE(input.Bindings().Bind("open", "Escape").reserved);
}

}  // namespace
}  // namespace nl::test
