// The run on the real house: the first launch calibrates behind the loading screen, Play starts a run
// with scripted taps, the proximity loops follow the two floors, and the quit-to-menu dialog leads back.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/level/LevelLoader.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameModule.h"
#include "game/run/PlayerManager.h"
#include "game/ui/MenuManager.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {
namespace {

using game::PlayerManager;

// The house as the game loads it, without the widget bindings of screens that other parts of the game
// still build (the loader refuses a binding to an operation nobody registered), plus bindings for the
// buttons these tests tap.
std::string HouseLevelText() {
  // The path is relative, so the tests must run from the directory that holds assets. If the file
  // cannot be opened, the parse throws.
  std::ifstream in("assets/levels/house.json");
  nlohmann::json house = nlohmann::json::parse(in);
  nlohmann::json includes = nlohmann::json::array();
  for (const auto& inc : house["include"])
    if (inc.get<std::string>().find("bindings") == std::string::npos) includes.push_back(inc);
  house["include"] = includes;
  // Each binding is a call made on the object named Internal, so the operation must be one the
  // game registers or the loader refuses the level.
  auto bind = [](const char* call) {
    return nlohmann::json{{"components", {{"Button", {{"onClick", {{{"target", "Internal"}, {"call", call}}}}}}}}};
  };
  // Assigning replaces the whole patch a widget may already have in the file, and creates the
  // patches section if there is none.
  house["patches"]["ButtonPlay"] = bind("GameplayControls.OnPlayClick");
  house["patches"]["ButtonQuitToMenu"] = bind("GameplayControls.ShowQuitDialogMenu");
  house["patches"]["ButtonQuitNoToMenu"] = bind("GameplayControls.HideQuitDialogMenu");
  house["patches"]["ButtonQuitYesToMenu"] = bind("GameplayControls.OnClickQuitYesToMenu");
  return house.dump();
}

// Holds one runtime and one preferences directory per test. The directory outlives a runtime, so a
// test can boot twice and see in the second launch what the first one saved.
class HouseRun : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The name is built on the first call from the process id and the test's name, which keeps test
  // processes running side by side apart. Later calls return the same path.
  std::string PrefsDir() {
    if (dir_.empty()) {
      dir_ = (std::filesystem::temp_directory_path() /
              ("nl-house-run-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                 .string();
      // Leftovers are cleared only when the path is first made. Doing it on every call would erase
      // the preferences between two boots of one test.
      std::filesystem::remove_all(dir_);
    }
    return dir_;
  }
  void Boot() {
    // The old runtime must be gone before the new one is built on the same preferences directory.
    // The assignment below alone would keep both alive during construction.
    runtime_.reset();
    RuntimeOptions o;
    o.prefsDir = PrefsDir();
    o.registerGame = game::RegisterGameComponents;
    runtime_ = std::make_unique<Runtime>(o);
    LevelLoader loader(runtime_->GetScene(), runtime_->Registry());
    auto err = loader.LoadText(HouseLevelText(), "house.json", "assets/levels");
    ASSERT_FALSE(err) << *err;
  }
  void TearDown() override {
    // The runtime goes first, so it is no longer using the directory when that is deleted.
    runtime_.reset();
    std::filesystem::remove_all(dir_);
  }
  void Frames(int n, float dt = kFrame) { runtime_->RunFrames(n, dt); }
  // Adding 0.5 rounds to the nearest frame: one second gives about 60.5, cut to 60, where a
  // quotient just under 60 would otherwise be cut to 59.
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  Scene& GetScene() { return runtime_->GetScene(); }
  SceneObject& Obj(const std::string& name) {
    SceneObject* o = GetScene().Find(name);
    // Throwing names the missing object in the failure, and lets callers use the reference without
    // a null check.
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  template <class T>
  T& Get(const std::string& name) {
    T* c = Obj(name).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + name);
    return *c;
  }

  void Launch() {
    // Preferences are written before Boot so that the runtime starts with them. The first value
    // marks calibration as done, which keeps it out of these runs.
    SeedPrefs(PrefsDir(), [](Prefs& p) {
      p.SetInt("orvik_QualityTested", 1);
      p.SetInt("orvik_difficulty", 1);
    });
    Boot();
    Frames(3);
  }
  void Tap(const std::string& widget) {
    TapWidget(GetScene(), [this](int n) { Frames(n); }, widget);
  }
  PlayerManager& Player() { return Get<PlayerManager>("Player"); }
  bool CanvasOn(const std::string& name) { return Get<Canvas>(name).Draws(); }

  std::string dir_;
  std::unique_ptr<Runtime> runtime_;
};

TEST_F(HouseRun, FirstLaunchCalibratesBehindTheLoadingScreenOnce) {
  Boot();
  Frames(1);
  EXPECT_TRUE(Get<Image>("LoadingUzsklanda").Enabled());
  EXPECT_TRUE(Get<Text>("LoadingText").Enabled());
  // Stops on the frame that sets the flag, and gives up after 2000 frames, about 33 seconds of
  // game time, so a calibration that never ends fails below instead of hanging.
  for (int i = 0; i < 2000 && GetScene().GetPrefs().GetInt("orvik_QualityTested") != 1; ++i) Frames(1);
  // The loop watched the running scene's preferences. These checks read the saved ones, so a value
  // that was set but not stored fails.
  ASSERT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_QualityTested"), 1);
  EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_qsLevel"), 4);
  EXPECT_FALSE(Get<Image>("LoadingUzsklanda").Enabled());
  EXPECT_FALSE(Get<Text>("LoadingText").Enabled());

  Boot();  // the next launch
  Frames(1);
  EXPECT_FALSE(Get<Image>("LoadingUzsklanda").Enabled());
  EXPECT_TRUE(Player().qsChecked);
}

TEST_F(HouseRun, PlayThenQuitToTheMenu) {
  Launch();
  ASSERT_TRUE(CanvasOn("CanvasMenu"));
  Tap("ButtonPlay");
  EXPECT_TRUE(CanvasOn("Canvas"));
  EXPECT_FALSE(CanvasOn("CanvasMenu"));
  EXPECT_FALSE(Get<Camera>("CameraMenu").Enabled());
  EXPECT_TRUE(Get<Camera>("PlayerCamera").Enabled());
  EXPECT_TRUE(Get<AudioListener>("PlayerCamera").Enabled());
  EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_playClicked"), 1);

  const Vec3 start = Player().startPos;
  // Moves the player a metre off the start, because otherwise the position check after quitting
  // would pass without any return.
  Obj("Player").GetTransform().SetPosition(start + Vec3{1.0f, 0, 0});
  Seconds(1);
  Tap("ButtonQuitToMenu");
  EXPECT_TRUE(Get<game::MenuManager>("Internal").quitDialogActive);
  Tap("ButtonQuitYesToMenu");
  const Vec3 at = Obj("Player").GetTransform().Position();
  EXPECT_NEAR(at.x, start.x, 1e-3f);
  EXPECT_NEAR(at.z, start.z, 1e-3f);
  EXPECT_TRUE(CanvasOn("CanvasMenu"));
  EXPECT_TRUE(Get<Camera>("CameraMenu").Enabled());
  EXPECT_FALSE(Get<AudioListener>("PlayerCamera").Enabled());
}

TEST_F(HouseRun, TheCloseLoopNeedsTheGhostOnThePlayersFloor) {
  Launch();
  Tap("ButtonPlay");
  // At difficulty 0 the loops stay silent at any distance, and the floor checks below would then
  // pass for the wrong reason.
  ASSERT_GT(Player().difficultyLevel, 0);
  const Vec3 player = Obj("Player").GetTransform().Position();
  ASSERT_EQ(PlayerManager::GetFloor(player), 2);  // the run starts upstairs

  // Right below, on the ground floor: close by distance, but another floor.
  Obj("Enemy").GetTransform().SetPosition({player.x, -0.6f, player.z});
  Frames(2);
  EXPECT_FALSE(Player().isChasingPlaying);
  EXPECT_FALSE(Player().isNearbyPlaying);

  // Three metres to the side at the height of the upper floor: still in close range, but now on
  // the player's floor, so the close loop has to start.
  Obj("Enemy").GetTransform().SetPosition({player.x + 3, 2.4f, player.z});
  Frames(2);
  EXPECT_TRUE(Player().isChasingPlaying);
  EXPECT_TRUE(Get<AudioSource>("Player/Garsai/Vaikymasis").IsPlaying());
}

}  // namespace
}  // namespace nl::test
