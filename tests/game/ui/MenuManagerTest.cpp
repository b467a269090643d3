// The menu controller: screen set-up at creation, the first-launch defaults in their order, the back
// and Home keys, and the quality dialog.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/GameModule.h"
#include "game/movement/Controls.h"
#include "game/ui/GameplayControls.h"
#include "game/ui/MenuManager.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {
namespace {

using game::GameplayControls;
using game::MenuManager;

class Menu : public GameFixture {
 protected:
  MenuManager& Mm() { return Get<MenuManager>("Internal"); }
  GameplayControls& Gc() { return Get<GameplayControls>("Internal"); }
  Prefs& Stored() { return GetScene().GetPrefs(); }
  float LightIntensity() { return Get<Light>("Directional Light").intensity; }
  void PressKey(Key k) {
    GetScene().Get<Input>()->Scripted().PressKey(k);
    Frames(2);
  }
};

TEST_F(Menu, FirstLaunchWritesTheDefaultsBeforeUsingThem) {
  Boot(kRunLevel);
  GetScene().Get<NullPlatform>()->SetSystemLanguage("German");
  Frames(1);
  EXPECT_EQ(Stored().GetInt("orvik_difficulty"), 1);
  EXPECT_TRUE(Stored().HasKey("orvik_trapCount"));
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 0);
  EXPECT_TRUE(Stored().HasKey("orvik_darkMode"));
  EXPECT_FLOAT_EQ(LightIntensity(), 0.55f);  // dark mode read after its default was written
  EXPECT_EQ(Stored().GetInt("orvik_firstTime"), 1);
  EXPECT_EQ(Stored().GetInt("orvik_SoundEnabled"), 1);
  EXPECT_EQ(Get<Image>("ButtonSound").sprite.name, "iconSoundOn");  // the sound setting written first
  EXPECT_EQ(Stored().GetString("orvik_language"), "de");
  EXPECT_FALSE(Get<Image>("ButtonOpen").Enabled());
  EXPECT_FALSE(Get<Selectable>("ButtonHide").Enabled());
  EXPECT_TRUE(Get<Canvas>("CanvasMenu").drawing);
  EXPECT_FALSE(Get<Canvas>("Canvas").drawing);
  EXPECT_TRUE(Get<Image>("LoadingUzsklanda").Enabled());
  EXPECT_TRUE(Get<Text>("LoadingText").Enabled());
}

TEST_F(Menu, LaterLaunchesKeepWhatIsStored) {
  SeedPrefs(PrefsDir(), [](Prefs& p) {
    p.SetInt("orvik_difficulty", 3);
    p.SetInt("orvik_trapCount", 2);
    p.SetInt("orvik_darkMode", 1);
    p.SetInt("orvik_firstTime", 1);
    p.SetInt("orvik_SoundEnabled", 0);
    p.SetString("orvik_language", "fr");
    p.SetInt("orvik_QualityTested", 1);
  });
  Boot(kRunLevel);
  GetScene().Get<NullPlatform>()->SetSystemLanguage("German");
  Frames(1);
  EXPECT_EQ(Stored().GetInt("orvik_difficulty"), 3);
  EXPECT_EQ(Stored().GetInt("orvik_trapCount"), 2);
  EXPECT_FLOAT_EQ(LightIntensity(), 0.33f);
  EXPECT_EQ(Stored().GetString("orvik_language"), "fr");
  EXPECT_EQ(Get<Image>("ButtonSound").sprite.name, "iconSoundOff");
  EXPECT_FLOAT_EQ(GlobalVolume(GetScene()), 0.0f);
  EXPECT_TRUE(Get<Image>("ButtonOpen").Enabled());  // only the first launch hides the action buttons
  EXPECT_FALSE(Get<Image>("LoadingUzsklanda").Enabled());
  EXPECT_TRUE(Mm().deaktyvuotiUzklanda);
}

class CoinCounter : public Menu, public ::testing::WithParamInterface<int> {};

TEST_P(CoinCounter, ShowsTheStoredGoldFromTheStart) {
  const int stored = GetParam();  // -1: nothing stored yet
  SeedPrefs(PrefsDir(), [&](Prefs& p) {
    p.SetInt("orvik_firstTime", 1);
    p.SetInt("orvik_QualityTested", 1);
    if (stored >= 0) p.SetInt("zent2_goldAll", stored);
  });
  Boot("assets/levels/house.json");
  Frames(1);
  EXPECT_EQ(Get<Text>("TextGold").GetText(), std::to_string(std::max(stored, 0)));
}

INSTANTIATE_TEST_SUITE_P(Stored, CoinCounter, ::testing::Values(-1, 250));

// A launch whose platform and registry the test sets up before the level loads.
class OwnLaunch : public ::testing::Test {
 protected:
  void Boot(const std::function<void(NullPlatform&)>& device,
            const std::function<void(ComponentRegistry&)>& extra = {}, const std::string& level = kRunLevel) {
    dir_ = (std::filesystem::temp_directory_path() /
            ("nl-menu-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    std::filesystem::remove_all(dir_);
    RuntimeOptions o;
    o.prefsDir = dir_;
    o.registerGame = [extra](ComponentRegistry& r) {
      game::RegisterGameComponents(r);
      if (extra) extra(r);
    };
    runtime_ = std::make_unique<Runtime>(o);
    NullPlatform* platform = runtime_->GetScene().Get<NullPlatform>();
    ASSERT_NE(platform, nullptr);
    device(*platform);
    auto err = runtime_->LoadLevel(level);
    ASSERT_FALSE(err) << *err;
  }
  void TearDown() override {
    runtime_.reset();
    std::filesystem::remove_all(dir_);
  }
  Scene& GetScene() { return runtime_->GetScene(); }
  std::string dir_;
  std::unique_ptr<Runtime> runtime_;
};

struct Screen {
  int width, height;
  ScreenOrientation orientation;
  int setWidth, setHeight;  // the screen the game asks for
};

class ScreenSetUp : public OwnLaunch, public ::testing::WithParamInterface<Screen> {};

TEST_P(ScreenSetUp, LowersLargeScreensAtCreation) {
  const Screen& s = GetParam();
  Boot([&](NullPlatform& p) { p.SetScreen(s.width, s.height, s.orientation); });
  NullPlatform& platform = *GetScene().Get<NullPlatform>();
  EXPECT_EQ(platform.ScreenWidth(), s.setWidth);
  EXPECT_EQ(platform.ScreenHeight(), s.setHeight);
  MenuManager* mm = On<MenuManager>(GetScene(), "Internal");
  const bool portrait = !IsLandscape(s.orientation);
  EXPECT_EQ(mm->currentScreenWidth, portrait ? s.height : s.width);  // as read, in landscape terms
  EXPECT_EQ(mm->currentScreenHeight, portrait ? s.width : s.height);
}

INSTANTIATE_TEST_SUITE_P(
    Resolutions, ScreenSetUp,
    ::testing::Values(Screen{1920, 1080, ScreenOrientation::LandscapeLeft, 1280, 720},
                      Screen{2340, 1080, ScreenOrientation::LandscapeLeft, 1280, 590},
                      Screen{1366, 768, ScreenOrientation::LandscapeRight, 1280, 719},
                      Screen{1024, 600, ScreenOrientation::LandscapeLeft, 819, 480},
                      Screen{800, 480, ScreenOrientation::LandscapeLeft, 800, 480},
                      Screen{1080, 2340, ScreenOrientation::Portrait, 1280, 590}));

TEST(ScreenSize, LoweredResolutionRule) {
  EXPECT_EQ(MenuManager::LoweredResolution(1280, 720), (MenuManager::Size{1280, 720}));
  EXPECT_EQ(MenuManager::LoweredResolution(801, 480), (MenuManager::Size{640, 384}));
  EXPECT_EQ(MenuManager::LoweredResolution(1279, 720), (MenuManager::Size{1023, 576}));
}

TEST(BackKey, OneBranchPerPress) {
  using F = MenuManager::DialogFlags;
  using Calls = std::vector<std::string>;
  const Calls closeAll = {"HideDialogRate", "HideDialogSettings", "HideDialogTranslate", "HideQuality"};
  struct Case {
    const char* what;
    F flags;
    Calls calls;
  };
  F language{.language = true}, languageAndRate{.language = true, .rate = true}, prize{.prize = true};
  F prizeAndLanguage{.language = true, .prize = true}, settings{.settings = true}, quality{.quality = true};
  F qualityOverSettings{.settings = true, .quality = true}, rate{.rate = true}, quit{.quit = true};
  F quitToMenu{.quit = true, .quitToMenu = true}, quitAndSettings{.settings = true, .quit = true};
  F running{.running = true};
  for (const Case& c : {Case{"nothing open", F{}, {"ShowQuitDialog"}},
                        Case{"nothing open during a run", running, {"ShowQuitDialogMenu"}},
                        Case{"language", language, {"HideDialogTranslate"}},
                        Case{"language and rate", languageAndRate, {"HideDialogTranslate"}},
                        Case{"prize", prize, {"HideWheelDialog"}},
                        Case{"prize and language", prizeAndLanguage, {"HideDialogTranslate"}},
                        Case{"settings", settings, closeAll}, Case{"quality", quality, closeAll},
                        Case{"quality over settings", qualityOverSettings, closeAll}, Case{"rate", rate, closeAll},
                        Case{"quit question", quit, {"HideQuitDialog"}},
                        Case{"quit to menu", quitToMenu, {"HideQuitDialogMenu"}},
                        Case{"quit under settings", quitAndSettings, closeAll}})
    EXPECT_EQ(MenuManager::BackKeyCalls(c.flags), c.calls) << c.what;
}

TEST_F(Menu, BackClosesTheQualityDialog) {
  SeedPrefs(PrefsDir(), [](Prefs& p) { p.SetInt("orvik_QualityTested", 1); });
  Boot(kRunLevel);
  Frames(1);
  Gc().ShowQuality();
  ASSERT_TRUE(Mm().qualityDialogActive);
  PressKey(Key::Back);
  EXPECT_FALSE(Mm().qualityDialogActive);
  EXPECT_FALSE(Get<Image>("DialogQuality").Enabled());
  EXPECT_FALSE(Get<Selectable>("ButtonGood").Enabled());
}

TEST_F(Menu, BackDuringARunAsksToReturnToTheMenuAndBackAgainGoesOn) {
  SeedPrefs(PrefsDir(), [](Prefs& p) { p.SetInt("orvik_QualityTested", 1); });
  Boot(kRunLevel);
  Frames(1);
  Gc().OnPlayClick();
  Frames(1);
  PressKey(Key::Back);
  EXPECT_TRUE(Mm().quitDialogActive);
  EXPECT_TRUE(Get<Image>("DialogQuitToMenu").Enabled());
  EXPECT_FALSE(Get<game::Controls>("Internal").controlsActive);  // paused meanwhile
  PressKey(Key::Back);
  EXPECT_FALSE(Mm().quitDialogActive);
  EXPECT_FALSE(Get<Image>("DialogQuitToMenu").Enabled());
  EXPECT_TRUE(Get<game::Controls>("Internal").controlsActive);
}

// Records the dialog handlers the keys call, whoever builds them.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class RecordingControls : public GameplayControls {};

void RegisterRecording(ComponentRegistry& r) {
  r.Register<RecordingControls>("RecordingControls", [](ClassBuilder<RecordingControls>& b) {
    for (const char* name : {"ShowQuitDialog", "HideQuitDialog", "HideDialogRate", "HideDialogSettings",
                             "HideDialogTranslate", "HideWheelDialog", "HideQuality"})
      b.Add(name, ValueKind::None, [n = std::string(name)](Component& c, const Value&) {
        Calls().push_back(n);
        if (n == "HideQuality") static_cast<GameplayControls&>(c).HideQuality();
      });
  });
  r.Inherit("RecordingControls", "GameplayControls");
}

TEST_F(OwnLaunch, TheKeysCallTheDialogHandlersOfInternalInOrder) {
  // The same level with the recording handlers on "Internal".
  std::ifstream in(kRunLevel);
  std::stringstream text;
  text << in.rdbuf();
  std::string level = text.str();
  const std::string from = "\"GameplayControls\": {}";
  level.replace(level.find(from), from.size(), "\"RecordingControls\": {}");
  const std::string file = (std::filesystem::temp_directory_path() / "nl-menu-recording.json").string();
  std::ofstream(file) << level;
  // The level names its assets relative to the working folder, so it may live anywhere.
  Boot([](NullPlatform&) {}, RegisterRecording, file);
  std::filesystem::remove(file);
  runtime_->RunFrames(1, 1.0f / 60);
  auto* gc = On<GameplayControls>(GetScene(), "Internal");
  auto* mm = On<MenuManager>(GetScene(), "Internal");
  ScriptedInput& keys = GetScene().Get<Input>()->Scripted();

  Calls().clear();
  keys.PressKey(Key::Back);
  runtime_->RunFrames(2, 1.0f / 60);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ShowQuitDialog"}));

  gc->ShowQuality();
  Calls().clear();
  keys.PressKey(Key::Home);
  runtime_->RunFrames(2, 1.0f / 60);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"HideDialogRate", "HideDialogSettings", "HideDialogTranslate",
                                               "HideQuitDialog", "ShowQuitDialog", "HideQuality"}));
  EXPECT_FALSE(mm->qualityDialogActive);
}

class QualityDialog : public Menu {
 protected:
  void Open(int level, int calibrated) {
    SeedPrefs(PrefsDir(), [&](Prefs& p) {
      p.SetInt("orvik_QualityTested", 1);
      p.SetInt("orvik_qsLevel", level);
      p.SetInt("orvik_qsLevelMax", calibrated);
    });
    Boot(kRunLevel);
    Frames(1);
    Gc().ShowQuality();
  }
  Color ButtonColor(const std::string& b) { return Get<Image>(b).color; }
};

TEST_F(QualityDialog, HighlightsTheLevelInEffect) {
  Open(5, 3);
  EXPECT_TRUE(Mm().qualityDialogActive);
  EXPECT_TRUE(Get<Image>("DialogQuality").Enabled());
  EXPECT_TRUE(Get<Text>("TextGood").Enabled());
  const Color orange{1.0f, 0.47f, 0.015f, 1.0f};
  EXPECT_EQ(Gc().buttonColorHighlighted, orange);
  for (const char* b : {"ButtonFastest", "ButtonFast", "ButtonSimple", "ButtonGood", "ButtonBeautiful"})
    EXPECT_EQ(ButtonColor(b), Color::White()) << b;
  EXPECT_EQ(ButtonColor("ButtonFantastic"), orange);
  for (const char* b : {"ButtonFast", "ButtonSimple", "ButtonGood", "ButtonBeautiful", "ButtonFantastic"})
    EXPECT_TRUE(Get<Selectable>(b).interactable) << b;
  EXPECT_FALSE(Get<Selectable>("ButtonFastest").interactable);  // left as it was: the device did better
}

TEST_F(QualityDialog, FastestIsSelectableWhenTheCalibrationFoundNothingBetter) {
  Open(0, 0);
  EXPECT_TRUE(Get<Selectable>("ButtonFastest").interactable);
  EXPECT_EQ(ButtonColor("ButtonFastest"), Gc().buttonColorHighlighted);
}

TEST_F(QualityDialog, PickingHighAppliesItInFullAndCloses) {
  Open(5, 4);
  Frames(1);
  Gc().SetQualityGood();
  Frames(1);
  EXPECT_EQ(Stored().GetInt("orvik_qsLevel"), 3);
  EXPECT_EQ(GetScene().Get<Renderer>()->GetQualityLevel(), 3);
  EXPECT_FALSE(Mm().qualityDialogActive);
  EXPECT_FALSE(Get<Image>("DialogQuality").Enabled());
  EXPECT_TRUE(Get<ParticleEffect>("EnemyParticles").IsPlaying());
  EXPECT_TRUE(FogEnabled(GetScene()));
  EXPECT_FALSE(Get<BloomEffect>("PlayerCamera").Enabled());
  EXPECT_FALSE(Get<BloomEffect>("CameraMenu").Enabled());
  EXPECT_EQ(ButtonColor("ButtonGood"), Gc().buttonColorHighlighted);
  EXPECT_EQ(ButtonColor("ButtonFantastic"), Color::White());

  // The middle level keeps the fog (cheap, and the house needs it) but stops the particles; below it
  // both are off.
  Gc().SetQualitySimple();
  EXPECT_FALSE(Get<ParticleEffect>("EnemyParticles").IsPlaying());
  EXPECT_TRUE(FogEnabled(GetScene()));
  Gc().SetQualityFast();
  EXPECT_FALSE(Get<ParticleEffect>("EnemyParticles").IsPlaying());
  EXPECT_FALSE(FogEnabled(GetScene()));
}

}  // namespace
}  // namespace nl::test
