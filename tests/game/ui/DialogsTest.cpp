// The menu's dialogs on the real house, driven by taps on their buttons: quit, settings with sound,
// quality, dark mode and links, More Games, difficulty, and the sensitivity dialog of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Links.h"
#include "game/house/EnemyManager.h"
#include "game/movement/Controls.h"
#include "game/movement/FirstPersonController.h"
#include "game/run/PlayerManager.h"
#include "game/text/GameplayTranslate.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/MenuManager.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {
namespace {

using game::GameplayControls;
using game::GameplayTranslate;
using game::MenuManager;

// Drives the menu's dialogs on the house level by scripted taps and key presses, and checks what
// the player would see, what the preference store holds and what the platform was asked to do. The
// fixture seeds the preferences before the level boots, so a test picks its starting state there
// and then acts through the widgets. Frames must run after each input before its effect is read,
// which the helpers for taps and keys take care of. The live store and the copy on disk are
// separate, and some tests depend on the difference.
const Color kOrange{1.0f, 0.47f, 0.015f, 1.0f};
// The position in this list is the difficulty level that a tap stores, from 0 for "ButtonEasy" to
// 3 for "ButtonImpossible".
const std::vector<std::string> kDifficultyButtons = {"ButtonEasy", "ButtonMedium", "ButtonHard", "ButtonImpossible"};

class Dialogs : public GameFixture {
 protected:
  // A later launch (calibrated, the age question answered) with `write` applied to the store.
  void Launch(const std::function<void(Prefs&)>& write = {}, bool firstLaunch = false) {
    // Seeding comes before Boot, so the level starts with these values. The caller's `write` runs
    // last and can therefore override the defaults set here.
    SeedPrefs(PrefsDir(), [&](Prefs& p) {
      // Left unset for a first launch, which is how the game is made to fill in its own starting
      // values.
      if (!firstLaunch) p.SetInt("orvik_firstTime", 1);
      p.SetInt("orvik_QualityTested", 1);
      p.SetString("orvik_max_ad_content_rating", "MA");
      if (write) write(p);
    });
    Boot(AssetsDir() + "/levels/house.json");
    Frames(2);
  }
  // Checks first that a pointer would reach the widget, so a tap on something covered or switched
  // off is reported with the reason. The check does not stop the test; the tap is still tried.
  void Tap(const std::string& widget) {
    EXPECT_EQ(WhyNotTappable(widget), "") << widget;
    TapWidget(GetScene(), [this](int n) { Frames(n); }, widget);
  }
  // Runs two frames after the press, so callers can read the result straight away.
  void PressKey(Key k) {
    GetScene().Get<Input>()->Scripted().PressKey(k);
    Frames(2);
  }
  // The play button leads to the task dialog, and the run starts from that dialog's own button, so
  // the order of the two taps matters.
  void StartRun() {
    Tap("ButtonPlay");
    Tap("ButtonTaskPlay");
    Frames(5);
  }
  Prefs& Stored() { return GetScene().GetPrefs(); }
  MenuManager& Mm() { return Get<MenuManager>("Internal"); }
  GameplayTranslate& Translate() { return Get<GameplayTranslate>("Internal"); }
  // Reads the text whether or not it is on screen; tests that care about visibility check Enabled
  // as well.
  std::string TextOf(const std::string& name) { return Get<Text>(name).text; }
  // Tells only whether the picture is enabled. A dialog lying under another one still counts as
  // shown.
  bool Shown(const std::string& picture) { return Get<Image>(picture).Enabled(); }
  float Moon() { return Get<Light>("Directional Light").intensity; }
  // The colour set on the picture itself, without the tint that FinalColor adds for hovering and
  // pressing.
  Color ColorOf(const std::string& button) { return Get<Image>(button).color; }
  // An empty string means that the widget can be tapped; otherwise it is the reason why not.
  std::string WhyNotTappable(const std::string& name) { return GetScene().Get<Input>()->LocateWidget(name).error; }
  NullPlatform& Device() { return *GetScene().Get<NullPlatform>(); }
};

// --- quit -------------------------------------------------------------------------------------------

TEST_F(Dialogs, QuitQuestionOpensFromTheMenuAndNoClosesIt) {
  Launch();
  Tap("ButtonQuit");
  EXPECT_TRUE(Shown("DialogQuit"));
  EXPECT_TRUE(Mm().quitDialogActive);
  EXPECT_EQ(TextOf("TextQuit"), "Quit the game?");
  Tap("ButtonQuitNo");
  EXPECT_FALSE(Shown("DialogQuit"));
  // Hiding the picture is not enough: the button has to be switched off too, or it could still be
  // pressed.
  EXPECT_FALSE(Get<Selectable>("ButtonQuitYes").Enabled());
  EXPECT_FALSE(Mm().quitDialogActive);
  EXPECT_FALSE(Device().QuitRequested());
}

TEST_F(Dialogs, QuitYesDuringARunEndsTheGameWithTheStoreSaved) {
  Launch();
  StartRun();
  // Dark mode switched on in the run is stored but not yet written to disk.
  Tap("ButtonSensitivity");
  // Changes the live store only; the next check reads the file and still finds 0 there.
  Tap("ToggleDarkModeInGame");
  Tap("ButtonCancelSensitivity");
  ASSERT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_darkMode"), 0);
  PressKey(Key::Home);  // always ends with the quit question
  ASSERT_TRUE(Shown("DialogQuit"));
  Tap("ButtonQuitYes");
  EXPECT_TRUE(Device().QuitRequested());
  // The file held 0 before the quit, so the 1 found now must have been written on the way out.
  EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_darkMode"), 1);
}

// --- settings ---------------------------------------------------------------------------------------

TEST_F(Dialogs, SettingsShowsTheVersionQualityAndOnlyTheLinksThatExist) {
  Launch([](Prefs& p) { p.SetInt("orvik_qsLevel", 4); });
  Tap("ButtonSettings");
  EXPECT_TRUE(Mm().settingsDialogActive);
  // With an empty product name the comparison below would prove little, so the test stops here.
  ASSERT_FALSE(Device().ProductName().empty());
  EXPECT_EQ(TextOf("TextAppVersion"), Device().ProductName() + " " + Device().Version());
  EXPECT_EQ(TextOf("TextQuality"), "Quality: Beautiful");
  EXPECT_TRUE(Get<Text>("TextResolution").Enabled());
  EXPECT_EQ(TextOf("TextBatterySaver"), "QUALITY");
  EXPECT_EQ(TextOf("LabelDarkMode"), "Dark mode");
  // The links file leaves the two social pages empty: no buttons for them.
  EXPECT_FALSE(Shown("ButtonFb"));
  EXPECT_FALSE(Shown("ButtonTwitter"));
  ASSERT_TRUE(Shown("ButtonPrivacyPolicy"));
  Tap("ButtonPrivacyPolicy");
  // Compares the whole list, so a second page opened by the same tap would fail as well.
  EXPECT_EQ(Device().OpenedUrls(), std::vector<std::string>{*game::links::Address("privacyPolicyLink")});
  // The dialog covers the menu: the screen is dimmed behind its panel and what lies under it cannot be
  // tapped.
  EXPECT_NE(WhyNotTappable("ButtonPlay"), "");
  const UiDrawList& drawn = GetScene().Get<UiSystem>()->BuildDrawList();
  // Finds the first draw command that belongs to the dialog. Commands are drawn in list order, so
  // this is the backdrop and the one after it is the panel.
  auto panel = std::find_if(drawn.begin(), drawn.end(), [](const UiDrawCommand& c) { return c.object == "DialogSettings"; });
  ASSERT_NE(panel, drawn.end());
  const Rect dim = panel->Bounds();
  EXPECT_NEAR(dim.width, 1280, 1);
  EXPECT_NEAR(dim.height, 720, 1);
  // The backdrop needs enough opacity to dim the menu visibly; a fully clear one would cover the
  // screen without showing it.
  EXPECT_GT(panel->color.a, 0.3f);
  // Guards the reads of panel + 1 below against the end of the list.
  ASSERT_NE(panel + 1, drawn.end());
  EXPECT_EQ((panel + 1)->object, "DialogSettings");  // the panel itself, drawn over its backdrop
  EXPECT_LT((panel + 1)->Bounds().width, 1280);
  Tap("ButtonSettingsNo");
  EXPECT_FALSE(Mm().settingsDialogActive);
  EXPECT_FALSE(Shown("DialogSettings"));
  EXPECT_FALSE(Get<Toggle>("ToggleDarkMode").Enabled());
  EXPECT_EQ(WhyNotTappable("ButtonPlay"), "");
}

TEST_F(Dialogs, QualityNameIsUntranslatedInEveryLanguageAndEmptyOutOfRange) {
  Launch([](Prefs& p) { p.SetInt("orvik_qsLevel", 4); });
  for (const auto& language : GameplayTranslate::Catalogue().Languages()) {
    // The language is changed while the dialog is closed, because the quality line is filled in
    // when the dialog opens.
    Translate().SetLanguage(language.code);
    Tap("ButtonSettings");
    EXPECT_EQ(TextOf("TextQuality"), "Quality: Beautiful") << language.code;
    Tap("ButtonSettingsNo");
  }
  // Level 6 has no name, so only the fixed part of the line is left, with its trailing space.
  Stored().SetInt("orvik_qsLevel", 6);
  Tap("ButtonSettings");
  EXPECT_EQ(TextOf("TextQuality"), "Quality: ");
}

TEST_F(Dialogs, PickingAQualityUnderSettingsShowsTheNewNameOnlyOnReopening) {
  Launch([](Prefs& p) { p.SetInt("orvik_qsLevel", 4); });
  Tap("ButtonSettings");
  Tap("ButtonBatterySaver");
  ASSERT_TRUE(Mm().qualityDialogActive);
  // Stores level 3, yet the settings dialog beneath keeps the line it got on opening. The next
  // tap, on its close button, also proves that the quality dialog no longer covers it.
  Tap("ButtonGood");
  EXPECT_EQ(Stored().GetInt("orvik_qsLevel"), 3);
  EXPECT_TRUE(Mm().settingsDialogActive);
  EXPECT_EQ(TextOf("TextQuality"), "Quality: Beautiful");
  Tap("ButtonSettingsNo");
  Tap("ButtonSettings");
  EXPECT_EQ(TextOf("TextQuality"), "Quality: Good");
}

// One starting state of the sound switch and what a single tap turns it into.
struct SoundCase {
  // Value in the store before the first tap: 1 for on, 0 for off.
  int stored;
  int after;           // stored after one tap
  const char* sprite;  // the button's picture after it
  // Global volume after the first tap, either 0 or 1.
  float volume;
};

class SoundButton : public Dialogs, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundButton, TogglesTheStoreTheSpriteAndTheVolume) {
  const SoundCase& c = GetParam();
  Launch([&](Prefs& p) { p.SetInt("orvik_SoundEnabled", c.stored); });
  Tap("ButtonSettings");
  Tap("ButtonSound");
  EXPECT_EQ(Stored().GetInt("orvik_SoundEnabled"), c.after);
  EXPECT_EQ(Get<Image>("ButtonSound").sprite.name, c.sprite);
  EXPECT_FLOAT_EQ(GlobalVolume(GetScene()), c.volume);
  Tap("ButtonSound");  // and back again
  EXPECT_EQ(Stored().GetInt("orvik_SoundEnabled"), c.stored);
  // The volumes are 0 and 1, so 1 - volume is the other state. For the case that starts with sound
  // on, the first tap gives 0 and the second brings back 1.
  EXPECT_FLOAT_EQ(GlobalVolume(GetScene()), 1 - c.volume);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, SoundButton,
                         ::testing::Values(SoundCase{1, 0, "iconSoundOff", 0}, SoundCase{0, 1, "iconSoundOn", 1}));

TEST_F(Dialogs, SoundButtonIsInertForAStoredValueOtherThanZeroOrOne) {
  Launch([](Prefs& p) { p.SetInt("orvik_SoundEnabled", 2); });
  Tap("ButtonSettings");
  // Taken before the tap, since the test claims only that nothing changes, not which picture or
  // volume a stored 2 leads to.
  const std::string sprite = Get<Image>("ButtonSound").sprite.name;
  const float volume = GlobalVolume(GetScene());
  Tap("ButtonSound");
  EXPECT_EQ(Stored().GetInt("orvik_SoundEnabled"), 2);
  EXPECT_EQ(Get<Image>("ButtonSound").sprite.name, sprite);
  EXPECT_FLOAT_EQ(GlobalVolume(GetScene()), volume);
}

TEST_F(Dialogs, DarkModeToggleSetsTheLightAndTheNextLaunchStartsDimmer) {
  Launch();
  ASSERT_FLOAT_EQ(Moon(), 0.55f);
  Tap("ButtonSettings");
  EXPECT_FALSE(Get<Toggle>("ToggleDarkMode").IsOn());
  Tap("ToggleDarkMode");
  // Switching the toggle on gives 0.13, lower than the 0.33 that a launch with dark mode stored
  // starts with, as checked further down.
  EXPECT_FLOAT_EQ(Moon(), 0.13f);
  EXPECT_EQ(Stored().GetInt("orvik_darkMode"), 1);
  // The checkmark's own colour stays as it is and the toggle fades it through the final colour:
  // equal alpha means visible, and 0 after the next tap means hidden.
  EXPECT_FLOAT_EQ(Get<Image>("CheckmarkDarkMode").FinalColor().a, Get<Image>("CheckmarkDarkMode").color.a);
  Tap("ToggleDarkMode");
  EXPECT_FLOAT_EQ(Moon(), 0.55f);
  EXPECT_EQ(Stored().GetInt("orvik_darkMode"), 0);
  EXPECT_FLOAT_EQ(Get<Image>("CheckmarkDarkMode").FinalColor().a, 0);
  Tap("ToggleDarkMode");
  // Puts the switched-on value on disk before the restart, so the next launch can find it.
  Stored().Save();

  Restart(AssetsDir() + "/levels/house.json");
  Frames(2);
  EXPECT_FLOAT_EQ(Moon(), 0.33f);
  Tap("ButtonSettings");
  EXPECT_TRUE(Get<Toggle>("ToggleDarkMode").IsOn());
  // The toggle has to take the stored value without acting as if it had been tapped; otherwise the
  // light would drop to 0.13 as soon as the dialog opened.
  EXPECT_FLOAT_EQ(Moon(), 0.33f);  // opening the dialog does not apply the toggle
}

TEST_F(Dialogs, ButtonsGlowUnderTheMouseAndDarkenWhilePressed) {
  Launch();
  Tap("ButtonSettings");
  Image& sound = Get<Image>("ButtonSound");
  const Color normal = sound.FinalColor();
  ScriptedInput& in = GetScene().Get<Input>()->Scripted();
  // The position is copied before the mouse moves, so hovering and pressing happen at the same
  // point.
  const Vec2 at = *GetScene().Get<Input>()->LocateWidget("ButtonSound").position;
  in.Hover(at);
  Frames(2);
  const Color glow = sound.FinalColor();
  EXPECT_LT(glow.b, normal.b);  // warmer
  // Less blue with the same red is what makes the glow warmer instead of merely darker.
  EXPECT_FLOAT_EQ(glow.r, normal.r);
  in.Down(0, at);
  Frames(1);
  const Color pressed = sound.FinalColor();
  // Pressing lowers the red as well, which tells it apart from the glow.
  EXPECT_LT(pressed.r, glow.r);
  in.Up(0);
  Frames(2);
  EXPECT_FLOAT_EQ(sound.FinalColor().r, glow.r);  // still under the mouse
}

// --- one close cross at a time ------------------------------------------------------------------------

// The close crosses on screen: enabled "iconClose" pictures on a layer that draws.
std::vector<std::string> CrossesShown(Scene& scene) {
  std::vector<std::string> out;
  // Visits the whole scene, so a cross left over from any dialog is found, not just those of the
  // dialog under test.
  scene.ForEachDepthFirst([&](SceneObject& o) {
    const Image* image = o.GetComponent<Image>();
    if (!image || !image->IsActiveAndEnabled() || image->sprite.name != "iconClose") return;
    // Climbs from the picture itself to the nearest canvas, and that canvas alone decides: the
    // return ends the search even if it does not draw. A picture with no canvas above it is not
    // counted.
    for (SceneObject* p = &o; p; p = p->Parent())
      if (const Canvas* canvas = p->GetComponent<Canvas>()) {
        if (canvas->Draws()) out.push_back(o.Name());
        return;
      }
  });
  return out;
}

// A path through the dialogs and the close button that must remain at its end. Both lists may be
// empty, which checks the plain menu.
struct CrossCase {
  std::vector<std::string> taps;  // from the menu
  std::vector<Key> keys;          // then pressed
  std::string cross;              // the one cross left on screen
};
// GoogleTest finds this by its name and parameter type and uses it to print a case, so it has to
// stay in the namespace of CrossCase.
void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.taps.size() << " taps to " << c.cross; }

class OneCross : public Dialogs, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(OneCross, OnlyTheTopDialogsCloseCrossShows) {
  const CrossCase& c = GetParam();
  Launch();
  for (const std::string& t : c.taps) Tap(t);
  for (Key k : c.keys) PressKey(k);
  // Comparing whole lists catches a second cross as well as a missing one.
  EXPECT_EQ(CrossesShown(GetScene()), std::vector<std::string>{c.cross});
  // The cross must also be within reach, not just drawn, so that the player can close what is on
  // top.
  EXPECT_EQ(WhyNotTappable(c.cross), "");
}

INSTANTIATE_TEST_SUITE_P(
    MenuDialogs, OneCross,
    ::testing::Values(CrossCase{{}, {}, "ButtonQuit"}, CrossCase{{"ButtonSettings"}, {}, "ButtonSettingsNo"},
                      CrossCase{{"ButtonSettings", "ButtonBatterySaver"}, {}, "ButtonQualityNo"},
                      CrossCase{{"ButtonSettings", "ButtonLanguage"}, {}, "ButtonLanguageNo"},
                      // closing the dialog on top brings back the one under it, then the menu's
                      CrossCase{{"ButtonSettings", "ButtonBatterySaver", "ButtonQualityNo"}, {}, "ButtonSettingsNo"},
                      CrossCase{{"ButtonSettings", "ButtonSettingsNo"}, {}, "ButtonQuit"},
                      // the back key closes both at once: the settings cross stays with its dialog
                      CrossCase{{"ButtonSettings", "ButtonBatterySaver"}, {Key::Back}, "ButtonQuit"},
                      CrossCase{{"ButtonDifficulty"}, {}, "ButtonDifficultyNo"},
                      CrossCase{{"ButtonDifficulty"}, {Key::Back}, "ButtonQuitNo"},
                      CrossCase{{"ButtonMoreGames"}, {Key::Back}, "ButtonQuitNo"},
                      CrossCase{{"ButtonQuit"}, {}, "ButtonQuitNo"}, CrossCase{{"ButtonRate"}, {}, "ButtonRateNo"},
                      // the settings' own pages, and the quit question over settings
                      CrossCase{{"ButtonSettings", "ButtonSettingsMore"}, {}, "ButtonSettingsMoreNo"},
                      CrossCase{{"ButtonSettings", "ButtonSettingsMore", "ButtonKeys"}, {}, "ButtonKeysNo"},
                      CrossCase{{"ButtonSettings"}, {Key::Home}, "ButtonQuitNo"}));

// --- the back key over the dialogs ------------------------------------------------------------------

TEST_F(Dialogs, BackClosesSettingsAndOpensTheQuitQuestionOverMoreGames) {
  Launch();
  Tap("ButtonSettings");
  PressKey(Key::Back);
  EXPECT_FALSE(Mm().settingsDialogActive);
  EXPECT_FALSE(Shown("DialogSettings"));
  EXPECT_FALSE(Shown("DialogQuit"));

  Tap("ButtonMoreGames");
  // Back closes the settings but not this dialog: here it puts the quit question on top and leaves
  // the list open beneath it.
  PressKey(Key::Back);
  EXPECT_TRUE(Shown("DialogQuit"));
  EXPECT_TRUE(Shown("DialogMoreGames"));
  Tap("ButtonQuitNo");
  // This tap works only if answering the quit question has uncovered the dialog below.
  Tap("ButtonMoreGamesNo");
  EXPECT_FALSE(Shown("DialogMoreGames"));
  EXPECT_FALSE(Get<Selectable>("Scrollbar VerticalMoreGames").interactable);
}

TEST_F(Dialogs, BackWithTheQualityDialogOverSettingsClosesBoth) {
  Launch();
  Tap("ButtonSettings");
  Tap("ButtonBatterySaver");
  PressKey(Key::Back);
  // The flags and the pictures are checked separately, since a dialog could vanish from the screen
  // while the menu still believes it is open.
  EXPECT_FALSE(Mm().qualityDialogActive);
  EXPECT_FALSE(Mm().settingsDialogActive);
  EXPECT_FALSE(Shown("DialogQuality"));
  EXPECT_FALSE(Shown("DialogSettings"));
}

TEST_F(Dialogs, BackOverTheDifficultyDialogOpensTheQuitQuestion) {
  Launch();
  Tap("ButtonDifficulty");
  PressKey(Key::Back);
  EXPECT_TRUE(Shown("DialogQuit"));
  EXPECT_TRUE(Shown("DialogDifficulty"));
}

TEST_F(Dialogs, BackAnswersNoToTheQuitQuestionAndHomeAlwaysEndsOnIt) {
  Launch();
  PressKey(Key::Back);
  ASSERT_TRUE(Shown("DialogQuit"));
  // With the question already open, Back acts as its "no", so pressing it twice returns to the
  // menu.
  PressKey(Key::Back);
  EXPECT_FALSE(Shown("DialogQuit"));
  EXPECT_FALSE(Mm().quitDialogActive);

  Tap("ButtonSettings");
  Tap("ButtonLanguage");
  // Two dialogs are stacked at this point. Home has to close both before it asks, or they would
  // remain under the question.
  PressKey(Key::Home);
  EXPECT_FALSE(Shown("DialogSettings"));
  EXPECT_FALSE(Shown("DialogLanguage"));
  EXPECT_FALSE(Mm().settingsDialogActive || Mm().languageDialogActive);
  EXPECT_TRUE(Shown("DialogQuit"));
  EXPECT_TRUE(Mm().quitDialogActive);
  PressKey(Key::Home);  // a second press leaves it open, once
  EXPECT_TRUE(Shown("DialogQuit"));
}

// --- More Games -------------------------------------------------------------------------------------

TEST_F(Dialogs, MoreGamesScrollsAndEachTitleOpensItsOwnLink) {
  Launch();
  Tap("ButtonMoreGames");
  ASSERT_TRUE(Shown("ScrollViewMoreGames"));
  EXPECT_TRUE(Get<ScrollRect>("ScrollViewMoreGames").Enabled());
  EXPECT_TRUE(Get<Selectable>("Scrollbar VerticalMoreGames").interactable);
  ScrollRect& view = Get<ScrollRect>("ScrollViewMoreGames");
  EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), 1);  // the top of the list
  const std::vector<std::pair<std::string, std::string>> titles = {
      {"ButtonNimbrel", "nimbrelUrl"}, {"ButtonOstwick", "ostwickUrl"}, {"ButtonCalvane", "calvaneUrl"},
      {"ButtonPeriwen", "periwenUrl"}, {"ButtonSolvary", "solvaryUrl"}};
  std::vector<std::string> opened;
  for (const auto& [button, link] : titles) {
    // Scroll the title into the view when it is below it, as the player would.
    for (int i = 0; i < 8 && !WhyNotTappable(button).empty(); ++i) {
      ScriptedInput& in = GetScene().Get<Input>()->Scripted();
      in.Down(0, {560, 200});
      Frames(1);
      // Six small moves with a frame each, 120 units in all, make a steady drag instead of one
      // jump.
      for (float y = 220; y <= 320; y += 20) {
        in.Move(0, {560, y});
        Frames(1);
      }
      in.Up(0);
      Frames(2);
    }
    Tap(button);
    // Builds the expected list in the order of the taps, to be compared at the end with the
    // addresses the platform recorded.
    opened.push_back(*game::links::Address(link));
  }
  EXPECT_LT(view.VerticalNormalizedPosition(), 0.5f);
  EXPECT_EQ(Device().OpenedUrls(), opened);
  // Guards against two neighbouring titles sharing a link, which the comparison above would not
  // notice.
  for (size_t i = 1; i < opened.size(); ++i) EXPECT_NE(opened[i], opened[i - 1]);
}

// --- difficulty -------------------------------------------------------------------------------------

TEST_F(Dialogs, FirstLaunchHighlightsMediumWithTheEasyDescription) {
  Launch({}, true);  // the first launch writes difficulty 1
  Tap("ButtonDifficulty");
  EXPECT_TRUE(Shown("DialogDifficulty"));
  EXPECT_EQ(TextOf("DifficultyHeaderText"), "Difficulty");
  // Level 1 marks the second button. "ButtonMedium" therefore glows while its label reads "Easy"
  // and the easy description shows.
  for (size_t i = 0; i < kDifficultyButtons.size(); ++i)
    EXPECT_EQ(ColorOf(kDifficultyButtons[i]), i == 1 ? kOrange : Color::White()) << kDifficultyButtons[i];
  EXPECT_EQ(TextOf("DifficultyDescriptionText"),
            "Ghost chasing range is small. Ghost does not hear the door opening sounds. It is slow.");
  EXPECT_EQ(TextOf("TextMedium"), "Easy");
}

TEST_F(Dialogs, EachDifficultyButtonStoresTheLevelOneStepEasierThanItsName) {
  Launch();
  Tap("ButtonDifficulty");
  // Goes from hardest to easiest so that the loop ends on Practice, whose label and description
  // are checked afterwards.
  for (int level = 3; level >= 0; --level) {
    Tap(kDifficultyButtons[level]);
    EXPECT_EQ(Stored().GetInt("orvik_difficulty"), level);
    // Looks at all four buttons after each tap, so a button that keeps its highlight from the tap
    // before is caught.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(ColorOf(kDifficultyButtons[i]), i == level ? kOrange : Color::White()) << level << " " << i;
  }
  // Practice, last tapped: byte for byte.
  EXPECT_EQ(TextOf("TextEasy"), "Practice");
  EXPECT_EQ(TextOf("DifficultyDescriptionText"), "Ghost is not at the home. Explore house without any tension.");
  EXPECT_TRUE(Shown("DialogDifficulty"));  // the dialog stays open
  Tap("ButtonDifficultyNo");
  EXPECT_FALSE(Shown("DialogDifficulty"));
  EXPECT_FALSE(Get<Text>("DifficultyDescriptionText").Enabled());
}

TEST_F(Dialogs, LanguageChangeRelabelsTheButtonsButNotTheDescription) {
  Launch();
  Tap("ButtonDifficulty");
  const std::string english = TextOf("DifficultyDescriptionText");
  Translate().SetLanguage("de");
  EXPECT_EQ(TextOf("TextEasy"), "Trainieren");
  // The description is not one of the relabelled texts; it is filled in when a difficulty is
  // chosen, so it stays English until the next tap.
  EXPECT_EQ(TextOf("DifficultyDescriptionText"), english);
  // "ButtonHard" stands at position 2 and so brings the medium description, now in German.
  Tap("ButtonHard");
  EXPECT_EQ(TextOf("DifficultyDescriptionText"), Translate().Value("mediumDescription", "de"));
}

TEST_F(Dialogs, StoredDifficultyOutOfRangeLeavesEveryButtonWhite) {
  // The valid levels are 0 to 3, so 4 is the first one past the end and matches no button.
  Launch([](Prefs& p) { p.SetInt("orvik_difficulty", 4); });
  const std::string before = TextOf("DifficultyDescriptionText");
  Tap("ButtonDifficulty");
  for (const std::string& b : kDifficultyButtons) EXPECT_EQ(ColorOf(b), Color::White()) << b;
  // With no matching level the old description stays, instead of being cleared.
  EXPECT_EQ(TextOf("DifficultyDescriptionText"), before);
}

// --- sensitivity in a run ---------------------------------------------------------------------------

TEST_F(Dialogs, SensitivityDialogPausesTheRunAndTheGhostAndResumesThemWhereTheyWere) {
  Launch([](Prefs& p) {
    // Needs a level with a ghost in the house, as the test watches the ghost stop and move again;
    // Practice has none.
    p.SetInt("orvik_difficulty", 2);
    p.SetFloat("orvik_sensitivity", 0.8f);
  });
  StartRun();
  Seconds(2);
  auto& player = GetTagged<game::PlayerManager>("Player");
  auto& ghost = Get<game::EnemyManager>("Enemy");
  Tap("ButtonSensitivity");
  EXPECT_TRUE(Shown("DialogSensitivity"));
  EXPECT_TRUE(Get<Text>("LabelDarkModeInGame").Enabled());
  EXPECT_FLOAT_EQ(Get<Slider>("SliderSensitivity").Value(), 0.8f);
  EXPECT_EQ(TextOf("ValueSensitivity"), "0.80");
  EXPECT_FALSE(player.TimerRunning());
  EXPECT_FALSE(Get<game::Controls>("Internal").controlsActive);
  // Taken once the dialog is open, so the two seconds that follow would show up as a difference if
  // the clock still ran.
  const float time = player.sessionTime;
  const Vec3 ghostAt = Obj("Enemy").GetTransform().Position();
  Seconds(2);
  EXPECT_FLOAT_EQ(player.sessionTime, time);
  // Allows a tiny drift instead of asking for equal floating-point positions.
  EXPECT_LT((Obj("Enemy").GetTransform().Position() - ghostAt).Length(), 1e-3f);

  Tap("ButtonCancelSensitivity");
  EXPECT_FALSE(Shown("DialogSensitivity"));
  EXPECT_FALSE(Get<Toggle>("ToggleDarkModeInGame").Enabled());
  // Closing without touching the slider must not alter the stored value.
  EXPECT_FLOAT_EQ(Stored().GetFloat("orvik_sensitivity"), 0.8f);
  EXPECT_TRUE(player.TimerRunning());
  EXPECT_TRUE(Get<game::Controls>("Internal").controlsActive);
  EXPECT_FALSE(ghost.navAgent->isStopped);
  EXPECT_FLOAT_EQ(player.sessionTime, time);  // the time counts on from where it stopped
  Seconds(2);
  // A cleared stop flag alone does not prove movement, so the ghost must also have left its place.
  EXPECT_GT((Obj("Enemy").GetTransform().Position() - ghostAt).Length(), 0.1f);
}

TEST_F(Dialogs, SensitivitySliderFollowsTheMouseAndTheArrowKeysOnceTouched) {
  Launch([](Prefs& p) { p.SetFloat("orvik_sensitivity", 0.5f); });
  StartRun();
  Tap("ButtonSensitivity");
  Slider& slider = Get<Slider>("SliderSensitivity");
  // The arrow keys do nothing until the slider is touched.
  PressKey(Key::Right);
  EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
  Tap("HandleSensitivity");  // a press on the handle gives it the keyboard without moving it much
  // Measured after the touch, because the press itself may shift the handle slightly. The steps
  // below are counted from here.
  const float pressed = slider.Value();
  EXPECT_TRUE(slider.IsKeyboardSelected());
  PressKey(Key::Right);
  PressKey(Key::Right);
  // One arrow press moves the value by 0.05. From 0.50, two presses to the right give 0.60 and one
  // back to the left gives 0.55.
  EXPECT_NEAR(slider.Value(), pressed + 0.1f, 1e-4f);
  PressKey(Key::Left);
  EXPECT_NEAR(slider.Value(), pressed + 0.05f, 1e-4f);
  // A drag to the far right end gives the largest value.
  ScriptedInput& in = GetScene().Get<Input>()->Scripted();
  // The handle has moved with the key presses, so its position is looked up again before the drag.
  WidgetLocation at = GetScene().Get<Input>()->LocateWidget("HandleSensitivity");
  in.Down(0, *at.position);
  Frames(1);
  // Close to the right edge of a screen 1280 wide, at the same height, so the pointer ends beyond
  // the slider and the value has to stop at its maximum.
  in.Move(0, {1270, at.position->y});
  Frames(1);
  in.Up(0);
  Frames(2);
  EXPECT_FLOAT_EQ(slider.Value(), slider.maxValue);
  EXPECT_EQ(TextOf("ValueSensitivity"), "2.00");
  Tap("ButtonCancelSensitivity");
  // Closing the dialog is the point where the chosen value has to be in the store and in the
  // player's controller alike.
  EXPECT_FLOAT_EQ(Stored().GetFloat("orvik_sensitivity"), slider.maxValue);
  EXPECT_FLOAT_EQ(GetTagged<game::FirstPersonController>("Player").GetSensitivity(), slider.maxValue);
  EXPECT_FALSE(slider.IsKeyboardSelected());  // gone with the dialog
  EXPECT_FALSE(Get<Text>("ValueSensitivity").Enabled());
}

TEST_F(Dialogs, DarkModeInARunAppliesAtOnce) {
  // Dark mode is already on when the run starts, so the first tap switches it off and the second
  // on again.
  Launch([](Prefs& p) { p.SetInt("orvik_darkMode", 1); });
  StartRun();
  Tap("ButtonSensitivity");
  EXPECT_TRUE(Get<Toggle>("ToggleDarkModeInGame").IsOn());
  Tap("ToggleDarkModeInGame");
  EXPECT_FLOAT_EQ(Moon(), 0.55f);
  EXPECT_EQ(Stored().GetInt("orvik_darkMode"), 0);
  Tap("ToggleDarkModeInGame");
  // Switching back on gives the toggle's 0.13, not the 0.33 of a launch with dark mode stored.
  EXPECT_FLOAT_EQ(Moon(), 0.13f);
  EXPECT_EQ(Stored().GetInt("orvik_darkMode"), 1);
}

}  // namespace
}  // namespace nl::test
