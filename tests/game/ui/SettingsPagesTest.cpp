// The settings dialog's second page and its keys page on the real house, driven by taps and by keys
// pressed through the input layer: the left-handed switch (at once, stored, at the next launch), the
// pages' way back and out, and changing keys (a key and a pad button, a refused conflict, a fixed key,
// the reset, what is stored and read at the next launch).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/AssetPath.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/movement/Controls.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/MenuManager.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {
namespace {

class SettingsPages : public GameFixture {
 protected:
  void Launch(const std::function<void(Prefs&)>& write = {}) {
    auto seed = [&](Prefs& p) {
      p.SetInt("orvik_firstTime", 1);
      p.SetInt("orvik_QualityTested", 1);
      p.SetString("orvik_language", "en");
      p.SetString("orvik_max_ad_content_rating", "MA");
      if (write) write(p);
    };
    // A launch before this one saves its store as it ends: it must save these keys too.
    if (booted_) seed(GetScene().GetPrefs());
    SeedPrefs(PrefsDir(), seed);
    Boot(AssetsDir() + "/levels/house.json");
    booted_ = true;
    Frames(2);
  }
  void Tap(const std::string& widget) {
    ASSERT_EQ(In().LocateWidget(widget).error, "") << widget;
    TapWidget(GetScene(), [this](int n) { Frames(n); }, widget);
  }
  void Press(const std::string& control) {
    In().Scripted().PressControl(control);
    Frames(2);
  }
  void OpenKeys() {
    Tap("ButtonSettings");
    Tap("ButtonSettingsMore");
    Tap("ButtonKeys");
  }
  // Drags the keys list up until `widget` can be tapped.
  void ScrollTo(const std::string& widget) {
    const Rect list = LayoutOf(Obj("ScrollViewKeys")).ScreenBounds();
    for (int i = 0; i < 12 && !In().LocateWidget(widget).error.empty(); ++i) {
      const Vec2 from{list.x + 40, list.y + 40};
      In().Scripted().Down(7, from);
      Frames(1);
      for (int s = 1; s <= 4; ++s) {
        In().Scripted().Move(7, from + Vec2{0, 40.0f * s});
        Frames(1);
      }
      In().Scripted().Up(7);
      Frames(20);
    }
    ASSERT_EQ(In().LocateWidget(widget).error, "") << widget;
  }
  Input& In() { return *GetScene().Get<Input>(); }
  bool booted_ = false;
  game::GameplayControls& Controls() { return Get<game::GameplayControls>("Internal"); }
  std::string TextOf(const std::string& name) { return Get<Text>(name).text; }
  bool Shown(const std::string& picture) { return Get<Image>(picture).Enabled(); }
  std::string Action(const std::string& control) { return In().Bindings().ActionOf(control).value_or(""); }
};

TEST_F(SettingsPages, TheLeftHandedToggleSwapsTheControlsAtOnceAndAtTheNextLaunch) {
  Launch();
  Tap("ButtonSettings");
  // The menu's own cross would sit beside the dialog's: it is gone while the dialog shows.
  EXPECT_FALSE(Shown("ButtonQuit"));
  Tap("ButtonSettingsMore");
  EXPECT_FALSE(Shown("DialogSettings"));
  EXPECT_TRUE(Shown("DialogSettingsMore"));
  EXPECT_FALSE(Shown("ButtonQuit"));
  ASSERT_FALSE(Get<Toggle>("ToggleLeftHanded").IsOn());
  Tap("ToggleLeftHanded");
  EXPECT_EQ(GetScene().GetPrefs().GetInt("orvik_leftHanded"), 1);
  auto& pad = GetTagged<game::Controls>("Internal");
  const float width = UiScreenSize(GetScene()).x;
  EXPECT_TRUE(pad.mirrored);
  EXPECT_GT(LayoutOf(Obj("ControlBorderLeft")).ScreenBounds().x, width / 2);
  EXPECT_LT(LayoutOf(Obj("ButtonOpen")).ScreenBounds().x, width / 2);
  Tap("ButtonSettingsMoreNo");
  EXPECT_FALSE(Shown("DialogSettingsMore"));
  EXPECT_TRUE(Shown("ButtonQuit"));

  // In a run the walk key holds its finger on the pad at the right, and a drag on the left turns.
  Tap("ButtonPlay");
  Tap("ButtonTaskPlay");
  Frames(5);
  In().Scripted().KeyDown(Key::Up);
  Frames(2);
  ASSERT_EQ(In().TouchCount(), 1);
  EXPECT_GT(In().Touches()[0].position.x, width - pad.controllerWidth);
  EXPECT_GT(pad.GetInput().y, 0);
  In().Scripted().KeyUp(Key::Up);
  Frames(2);
  EXPECT_FALSE(pad.InPadMargin({width * 0.2f, 300}));
  EXPECT_TRUE(pad.InPadMargin({width - 10, 300}));

  Restart(AssetsDir() + "/levels/house.json");
  Frames(2);
  EXPECT_TRUE(GetTagged<game::Controls>("Internal").mirrored);
  EXPECT_GT(LayoutOf(Obj("ControlBorderLeft")).ScreenBounds().x, width / 2);
  Tap("ButtonSettings");
  Tap("ButtonSettingsMore");
  EXPECT_TRUE(Get<Toggle>("ToggleLeftHanded").IsOn());
  Tap("ToggleLeftHanded");
  EXPECT_FALSE(GetTagged<game::Controls>("Internal").mirrored);
  EXPECT_NEAR(LayoutOf(Obj("ControlBorderLeft")).ScreenBounds().x, 0, 0.01f);
}

TEST_F(SettingsPages, ThePagesTurnBackAndTheBackKeyClosesWhicheverIsOpen) {
  Launch();
  OpenKeys();
  EXPECT_TRUE(Shown("DialogKeys"));
  EXPECT_FALSE(Shown("DialogSettingsMore"));
  Tap("ButtonKeysBack");
  EXPECT_TRUE(Shown("DialogSettingsMore"));
  Tap("ButtonSettingsMoreBack");
  EXPECT_TRUE(Shown("DialogSettings"));
  EXPECT_FALSE(Shown("DialogSettingsMore"));
  for (const char* page : {"DialogSettingsMore", "DialogKeys"}) {
    SCOPED_TRACE(page);
    Tap("ButtonSettingsMore");
    if (std::string(page) == "DialogKeys") Tap("ButtonKeys");
    ASSERT_TRUE(Shown(page));
    In().Scripted().PressKey(Key::Back);
    Frames(2);
    EXPECT_FALSE(Shown(page));
    EXPECT_FALSE(Shown("DialogSettings"));
    EXPECT_FALSE(Get<game::MenuManager>("Internal").settingsDialogActive);
    EXPECT_TRUE(Shown("ButtonQuit"));
    Tap("ButtonSettings");
  }
}

TEST_F(SettingsPages, AKeyPressedForARowBindsItAndAKeyInUseIsRefused) {
  Launch();
  OpenKeys();
  EXPECT_EQ(TextOf("TextKey0"), "W, Up");
  EXPECT_EQ(TextOf("TextPad0"), "Up");
  ScrollTo("ButtonKey8");
  EXPECT_EQ(TextOf("TextKey8"), "E");
  Tap("ButtonKey8");  // Open
  EXPECT_EQ(TextOf("TextKey8"), "...");
  EXPECT_EQ(TextOf("TextKeysMessage"), "Press a key for Open.");
  // A pad button is not a key: it passes on and the row still waits.
  Press("Pad X");
  EXPECT_EQ(Controls().keysListeningRow, 8);
  Press("F");
  EXPECT_EQ(TextOf("TextKey8"), "F");
  EXPECT_EQ(Action("F"), "open");
  EXPECT_EQ(Action("E"), "");
  EXPECT_EQ(Action("Pad A"), "open");  // the pad button stays
  EXPECT_EQ(Controls().keysListeningRow, -1);

  // Hide may not take F: refused with the action that holds it, nothing changes.
  ScrollTo("ButtonKey9");
  Tap("ButtonKey9");
  Press("F");
  EXPECT_EQ(TextOf("TextKeysMessage"), "F is already used for Open.");
  EXPECT_EQ(TextOf("TextKey9"), "Q");
  EXPECT_EQ(Action("F"), "open");
  EXPECT_EQ(Action("Q"), "hide");

  // The back key is fixed: pressed while a row waits it changes nothing and closes nothing.
  Tap("ButtonKey9");
  Press("Escape");
  EXPECT_EQ(TextOf("TextKeysMessage"), "Escape cannot be changed; nothing was changed.");
  EXPECT_TRUE(Shown("DialogKeys"));
  EXPECT_EQ(TextOf("TextKey9"), "Q");

  // A gamepad row takes the next pad button, keys pass on.
  ScrollTo("ButtonPad10");
  Tap("ButtonPad10");  // Crouch
  Press("X");
  EXPECT_TRUE(Controls().keysListeningPad);
  Press("Pad RB");
  EXPECT_EQ(TextOf("TextPad10"), "RB");
  EXPECT_EQ(TextOf("TextKey10"), "C, Left Ctrl");
  EXPECT_EQ(Action("Pad RB"), "crouch");
  EXPECT_EQ(Action("Pad B"), "");
}

TEST_F(SettingsPages, ChangedKeysAreStoredReadAtTheNextLaunchAndResetToDefaults) {
  Launch();
  OpenKeys();
  Tap("ButtonKey0");  // walk forward
  Press("Z");
  ASSERT_EQ(Action("Z"), "walkForward");
  EXPECT_NE(GetScene().GetPrefs().GetString("orvik_keyBindings").find("\"walkForward\":[\"Z\",\"Pad Up\"]"),
            std::string::npos);
  Tap("ButtonKeysNo");

  Restart(AssetsDir() + "/levels/house.json");
  Frames(2);
  EXPECT_EQ(Action("Z"), "walkForward");
  EXPECT_EQ(Action("W"), "");
  // The new key walks in a run; the old one does nothing.
  Tap("ButtonPlay");
  Tap("ButtonTaskPlay");
  Frames(5);
  auto& pad = GetTagged<game::Controls>("Internal");
  In().Scripted().ControlDown("W");
  Frames(2);
  EXPECT_EQ(In().TouchCount(), 0);
  In().Scripted().ControlUp("W");
  In().Scripted().ControlDown("Z");
  Frames(2);
  ASSERT_EQ(In().TouchCount(), 1);
  EXPECT_GT(pad.GetInput().y, 0);
  In().Scripted().ControlUp("Z");
  Frames(2);
  Get<game::GameplayControls>("Internal").OnClickQuitYesToMenu();
  Frames(5);

  OpenKeys();
  Tap("ButtonKeysReset");
  EXPECT_EQ(TextOf("TextKeysMessage"), "Default keys restored.");
  EXPECT_EQ(TextOf("TextKey0"), "W, Up");
  EXPECT_EQ(Action("W"), "walkForward");
  EXPECT_EQ(Action("Z"), "");
  EXPECT_TRUE(In().Bindings().AllDefaults());
}

TEST_F(SettingsPages, StoredKeysThatCannotBeReadLeaveTheDefaults) {
  // Cut short, a key bound twice, a fixed key: each launch keeps the default keys and plays.
  for (const char* stored : {"{\"open\": [\"F\"", "{\"open\": [\"Q\"], \"hide\": [\"Q\"]}", "{\"open\": [\"Escape\"]}"}) {
    SCOPED_TRACE(stored);
    Launch([&](Prefs& p) { p.SetString("orvik_keyBindings", stored); });
    EXPECT_TRUE(In().Bindings().AllDefaults());
    EXPECT_EQ(Action("E"), "open");
  }
}

}  // namespace
}  // namespace nl::test
