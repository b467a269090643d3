// The house as the game ships it, for the escape's scenario tests: a launch with stored preferences,
// Play through the menu and the task screen by taps, holding a widget down, aiming the view, and short
// lookups of what the tests assert on.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/scripted/InputScript.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/house/EnemyManager.h"
#include "game/house/TrapManager.h"
#include "game/movement/FirstPersonController.h"
#include "game/run/PlayerManager.h"
#include "game/ui/GameplayControls.h"
#include "tests/game/run/EscapePilot.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {

inline const char* kHouseLevel = "assets/levels/house.json";

class EscapeFixture : public GameFixture {
 protected:
  // A launch on the house after the quality calibration, at `difficulty` with `traps` in stock.
  void Launch(int difficulty, int traps = 0, uint32_t seed = 1) {
    SeedPrefs(PrefsDir(), [&](Prefs& p) {
      p.SetInt("orvik_QualityTested", 1);
      p.SetInt("orvik_difficulty", difficulty);
      p.SetInt("orvik_trapCount", traps);
    });
    Boot(kHouseLevel, seed);
    Frames(3);
  }
  void Play() {
    Tap("ButtonPlay");
    Tap("ButtonTaskPlay");
  }
  void Tap(const std::string& widget) {
    TapWidget(GetScene(), [this](int n) { Frames(n); }, widget);
  }
  // Presses a widget with a finger, keeps it down for `seconds`, and lifts it.
  void Hold(const std::string& widget, float seconds) {
    Input* input = GetScene().Get<Input>();
    WidgetLocation at = input->LocateWidget(widget);
    ASSERT_TRUE(at.position) << widget << ": " << at.error;
    input->Scripted().Down(0, *at.position);
    Seconds(seconds);
    input->Scripted().Up(0);
    Frames(1);
  }
  void Press(const std::string& widget) {
    Input* input = GetScene().Get<Input>();
    WidgetLocation at = input->LocateWidget(widget);
    ASSERT_TRUE(at.position) << widget << ": " << at.error;
    input->Scripted().Down(0, *at.position);
    Frames(1);
  }
  void Release() {
    GetScene().Get<Input>()->Scripted().Up(0);
    Frames(1);
  }
  // Stands the player at `feet` (the capsule's centre height is kept above them) looking along `yaw`
  // and `pitch` degrees (positive pitch looks down).
  void StandAt(const Vec3& feet, float yaw, float pitch) {
    Obj("Player").GetTransform().SetPosition(feet + Vec3{0, 0.84f, 0});
    auto& look = Get<game::FirstPersonController>("Player").m_MouseLook;
    look.m_CharacterTargetRot = Quat::FromEuler({0, yaw, 0});
    look.m_CameraTargetRot = Quat::FromEuler({pitch, 0, 0});
    Obj("Player").GetTransform().SetLocalRotation(look.m_CharacterTargetRot);
    Obj("PlayerCamera").GetTransform().SetLocalRotation(look.m_CameraTargetRot);
    Frames(2);
  }

  // A returning player's launch for the recorded escapes: calibrated, first visit done, sensitivity at
  // its default; `more` writes whatever else the case needs into the store before the launch.
  void LaunchForEscape(int difficulty, uint32_t seed, const std::function<void(Prefs&)>& more = {}) {
    SeedPrefs(PrefsDir(), [&](Prefs& p) {
      p.SetInt("orvik_QualityTested", 1);
      p.SetInt("orvik_firstTime", 1);
      p.SetInt("orvik_difficulty", difficulty);
      p.SetFloat("orvik_sensitivity", 0.5f);
      if (more) more(p);
    });
    Boot(kHouseLevel, seed);
    Frames(3, EscapePilot::kDt);
  }
  // Replays a recorded input script from its first line to 12 s past its last (the success screen's
  // count), at the pilot's frame time.
  void ReplayScript(const std::string& path) {
    InputScript script;
    ASSERT_FALSE(ParseInputScript(ReadFile(path), path, script));
    ASSERT_FALSE(script.entries.empty());
    auto err = LoadInputScript(GetScene(), path);
    ASSERT_FALSE(err) << *err;
    const float end = static_cast<float>(script.entries.back().time) + 12;
    while (GetScene().GetClock().Now() < end) Frames(64, EscapePilot::kDt);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  game::PlayerManager& Player() { return Get<game::PlayerManager>("Player"); }
  game::EnemyManager& Ghost() { return Get<game::EnemyManager>("Enemy"); }
  game::TrapManager& Traps() { return Get<game::TrapManager>("Internal"); }
  game::GameplayControls& Ui() { return Get<game::GameplayControls>("Internal"); }
  std::string TextOf(const std::string& name) { return Get<Text>(name).GetText(); }
  bool TextShown(const std::string& name) { return Get<Text>(name).Enabled(); }
  bool ImageShown(const std::string& name) { return Get<Image>(name).Enabled(); }
  bool CanvasOn(const std::string& name) { return Get<Canvas>(name).Draws(); }
  float Fill(const std::string& name) { return Get<Image>(name).FillAmount(); }
};

}  // namespace nl::test
