// The automatic player on the real house, headless at a fixed frame time: it walks routes and aims the
// view with touches alone, its recorded session replays to the same state, and it escapes at the two
// lowest difficulties.
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/InputScript.h"
#include "engine/runtime/Runtime.h"
#include "game/GameModule.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/autoplay/Hands.h"
#include "game/autoplay/HouseMap.h"
#include "game/autoplay/Walker.h"
#include "game/run/PlayerManager.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {
namespace {

using autoplay::FlatDistance;

constexpr float kFrame = 1.0f / 60.0f;

class Autoplay : public ::testing::Test {
 protected:
  std::string Dir(const std::string& which) {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return (std::filesystem::temp_directory_path() /
            ("nl-autoplay-" + std::to_string(::getpid()) + "-" + info->name() + "-" + which))
        .string();
  }
  // A launch on fresh preferences: the quality already calibrated (a quick start) and the difficulty
  // stored, as the dialog would have left it.
  void Launch(uint32_t seed, int difficulty, const std::string& which = "a", int traps = 0) {
    runtime_.reset();
    std::string dir = Dir(which);
    std::filesystem::remove_all(dir);
    dirs_.push_back(dir);
    SeedPrefs(dir, [&](Prefs& p) {
      p.SetInt("orvik_QualityTested", 1);
      p.SetInt("orvik_difficulty", difficulty);
      if (traps > 0) p.SetInt("orvik_trapCount", traps);
    });
    RuntimeOptions o;
    o.seed = seed;
    o.prefsDir = dir;
    o.registerGame = game::RegisterGameComponents;
    runtime_ = std::make_unique<Runtime>(o);
    auto err = runtime_->LoadLevel("assets/levels/house.json");
    ASSERT_FALSE(err) << *err;
  }
  void TearDown() override {
    runtime_.reset();
    for (auto& d : dirs_) std::filesystem::remove_all(d);
  }
  Scene& GetScene() { return runtime_->GetScene(); }
  void Frames(int n) { runtime_->RunFrames(n, kFrame); }
  bool GameHas(const std::string& cls, const std::string& op) {
    const auto* info = runtime_->Registry().Find(cls);
    return info && info->operations.count(op);
  }
  game::PlayerManager& Player() { return *GetScene().FindWithTag("Player")->GetComponent<game::PlayerManager>(); }

  std::unique_ptr<Runtime> runtime_;
  std::vector<std::string> dirs_;
};

TEST_F(Autoplay, WalksRoutesAndAimsTheViewWithTouchesAlone) {
  Launch(1, 0);
  Frames(3);
  auto frames = [this](int n) { Frames(n); };
  TapWidget(GetScene(), frames, "ButtonPlay");
  TapWidget(GetScene(), frames, "ButtonTaskPlay");
  Frames(30);

  auto owned = std::make_unique<autoplay::Hands>();
  autoplay::Hands& hands = *owned;
  GetScene().Get<Input>()->AddBackend(std::move(owned));
  autoplay::HouseMap map(GetScene());
  autoplay::Walker walker(GetScene(), hands);

  // Spots in the bedroom the run starts in, one behind the player.
  struct Case {
    const char* what;
    Vec3 spot;
  } cases[] = {{"towards the door", {-3.6f, 2.4f, 2.2f}}, {"to the far wall", {-4.2f, 2.4f, 5.2f}},
               {"back to the middle", {-5.6f, 2.4f, 3.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto spot = map.OnMesh(c.spot, 0.6f);
    ASSERT_TRUE(spot);
    auto route = map.Plan(walker.PlayerPosition(), *spot);
    ASSERT_TRUE(route);
    walker.Follow(*route);
    autoplay::Walker::Status status = autoplay::Walker::Status::Walking;
    hands.onPoll = [&] { status = walker.Step(); };
    for (int i = 0; i < 900 && status == autoplay::Walker::Status::Walking; ++i) Frames(1);
    EXPECT_EQ(status, autoplay::Walker::Status::Arrived);
    EXPECT_LT(FlatDistance(walker.PlayerPosition(), *spot), 0.45f);
  }

  // Aiming: above, below and behind; the view ends on the point (the look ray's direction).
  for (Vec3 offset : {Vec3{1.5f, 0.6f, 0.4f}, Vec3{-0.3f, -1.2f, 0.9f}, Vec3{-1.0f, 0.0f, -1.6f}}) {
    Vec3 point = walker.EyePosition() + offset;
    bool aimed = false;
    hands.onPoll = [&] { aimed = walker.Aim(point, 1.0f); };
    for (int i = 0; i < 200 && !aimed; ++i) Frames(1);
    ASSERT_TRUE(aimed);
    Vec3 view = GetScene().FindWithTag("MainCamera")->GetTransform().Forward();
    Vec3 want = (point - walker.EyePosition()).Normalized();
    EXPECT_GT(Dot(view, want), std::cos(2.0f * kDegToRad));
  }
  hands.onPoll = nullptr;
}

// What a run leaves behind, to compare a session with its replay.
struct EndState {
  Vec3 player;
  Vec3 heading;
  std::string code;
  bool seifasOpen, hasKey, hasLockpick, unlockedDoor30, gameOver;
  float sessionTime;
  int playClicked;
};

EndState StateOf(Scene& scene) {
  auto& pm = *scene.FindWithTag("Player")->GetComponent<game::PlayerManager>();
  SceneObject& p = pm.Object();
  return {p.GetTransform().Position(), p.GetTransform().Forward(), pm.requiredSeifoKodas, pm.seifasOpen, pm.hasKey,
          pm.hasLockpick, pm.unlockedDoor30, pm.isGameOver, pm.sessionTime,
          scene.GetPrefs().GetInt("orvik_playClicked")};
}

TEST_F(Autoplay, ItsRecordingReplaysToTheSameRun) {
  Launch(1, 0, "record");
  autoplay::SessionOptions o;
  o.play.runs = 1;
  o.play.record = true;
  o.maxGameSeconds = 300;  // a whole escape, or as far as the game goes in that time
  std::ostringstream out;
  autoplay::SessionResult played = autoplay::RunAutoplaySession(*runtime_, o, out);
  EndState a = StateOf(GetScene());
  ASSERT_FALSE(played.script.empty());
  ASSERT_GT(a.playClicked, 0) << out.str();

  Launch(1, 0, "replay");
  InputScript script;
  ASSERT_FALSE(ParseInputScript(played.script, "recording", script));
  GetScene().Get<Input>()->PlayScript(std::make_unique<InputScriptPlayer>(std::move(script)));
  Frames(static_cast<int>(played.frames));
  EndState b = StateOf(GetScene());
  EXPECT_TRUE(GetScene().Get<Input>()->Script()->Errors().empty());
  EXPECT_EQ(a.player, b.player);
  EXPECT_EQ(a.heading, b.heading);
  EXPECT_EQ(a.code, b.code);
  EXPECT_EQ(a.seifasOpen, b.seifasOpen);
  EXPECT_EQ(a.hasKey, b.hasKey);
  EXPECT_EQ(a.hasLockpick, b.hasLockpick);
  EXPECT_EQ(a.unlockedDoor30, b.unlockedDoor30);
  EXPECT_EQ(a.gameOver, b.gameOver);
  EXPECT_EQ(a.sessionTime, b.sessionTime);
  EXPECT_EQ(a.playClicked, b.playClicked);
}

struct EscapeCase {
  int difficulty;
  uint32_t seed;
};

class AutoplayEscape : public Autoplay, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(AutoplayEscape, EscapesTheHouse) {
  Launch(GetParam().seed, GetParam().difficulty);
  for (const char* op : {"OnClickOpen", "ClickSeifasButton", "HidePopierelis", "OnClickUnlock"})
    if (!GameHas("GameplayControls", op))
      GTEST_SKIP() << "waits for GameplayControls." << op << " (the Open button, the note, the keypad, lock-picking)";
  autoplay::SessionOptions o;
  o.play.runs = 1;
  o.play.difficulty = GetParam().difficulty;
  std::ostringstream out;
  autoplay::SessionResult r = autoplay::RunAutoplaySession(*runtime_, o, out);
  ASSERT_EQ(r.runs.size(), 1u) << out.str();
  EXPECT_EQ(r.runs[0].outcome, "escaped") << out.str() << r.runs[0].ToJson().dump(1);
  EXPECT_EQ(r.runs[0].difficulty, GetParam().difficulty);
  EXPECT_EQ(r.runs[0].stuckGhosts, 0) << out.str();
}

// The key is taken from the safe wherever it stands: each place below "SeifoSpots" in turn, the others
// switched off so the run's preparation can pick only that one.
TEST_F(Autoplay, TakesTheKeyFromTheSafeAtEverySpot) {
  Launch(1, 0, "spots");
  SceneObject* root = GetScene().Find("SeifoSpots");
  ASSERT_TRUE(root);
  std::vector<std::string> spots;
  for (SceneObject* c : root->Children()) spots.push_back(c->Name());
  ASSERT_GE(spots.size(), 2u);
  for (size_t i = 0; i < spots.size(); ++i) {
    SCOPED_TRACE(spots[i]);
    Launch(1, 0, "spot" + std::to_string(i));
    SceneObject* r = GetScene().Find("SeifoSpots");
    Vec3 want{};
    for (SceneObject* c : r->Children()) {
      c->SetActive(c->Name() == spots[i]);
      if (c->Name() == spots[i]) want = c->GetTransform().Position();
    }
    autoplay::SessionOptions o;
    o.play.runs = 1;
    o.maxGameSeconds = 150;
    o.stopWhen = [this] { return Player().hasKey; };
    std::ostringstream out;
    autoplay::RunAutoplaySession(*runtime_, o, out);
    Vec3 safe = GetScene().Find("seifas")->GetTransform().Position();
    EXPECT_LT(FlatDistance(safe, want), 0.01f);
    EXPECT_TRUE(Player().hasKey) << out.str();
  }
}

// With traps in stock it lays them in the coming ghost's way through the trap and hold buttons: each
// one it reports is one less in the stored stock.
TEST_F(Autoplay, SetsATrapInStockWhenTheGhostComes) {
  Launch(1, 1, "traps", 3);
  autoplay::SessionOptions o;
  o.play.runs = 1;
  o.play.difficulty = 1;
  std::ostringstream out;
  autoplay::SessionResult r = autoplay::RunAutoplaySession(*runtime_, o, out);
  ASSERT_EQ(r.runs.size(), 1u) << out.str();
  EXPECT_GE(r.runs[0].traps, 1) << out.str() << r.runs[0].ToJson().dump(1);
  EXPECT_EQ(GetScene().GetPrefs().GetInt("orvik_trapCount"), 3 - r.runs[0].traps);
}

INSTANTIATE_TEST_SUITE_P(TwoLowestDifficulties, AutoplayEscape,
                         ::testing::Values(EscapeCase{0, 1}, EscapeCase{0, 3}, EscapeCase{0, 5}, EscapeCase{1, 2},
                                           EscapeCase{1, 3}, EscapeCase{1, 5}),
                         [](const auto& info) {
                           return "Difficulty" + std::to_string(info.param.difficulty) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace nl::test
