// A headless game for scenario tests: the real runtime with every engine and game component registered,
// a fresh preference folder per test, a fixed frame time and a seed. Load a level, run frames, look
// things up, and drive input through the scripted backend.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "game/GameModule.h"
#include "game/common/StoredKeys.h"

namespace nl::test {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // A fresh preference folder for this test (kept between Restart() calls).
  std::string PrefsDir() {
    if (prefsDir_.empty()) {
      auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      prefsDir_ = (std::filesystem::temp_directory_path() /
                   ("nl-game-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name()))
                      .string();
      std::filesystem::remove_all(prefsDir_);
    }
    return prefsDir_;
  }

  // Builds the runtime and loads `level`; fails the test on a load error.
  void Boot(const std::string& level, uint32_t seed = 1) {
    runtime_.reset();
    RuntimeOptions o;
    o.headless = true;
    o.seed = seed;
    o.prefsDir = PrefsDir();
    o.registerGame = nl::game::RegisterGameComponents;
    o.storedKeys = nl::game::StoredPrefsKeys();
    runtime_ = std::make_unique<Runtime>(o);
    auto err = runtime_->LoadLevel(level);
    ASSERT_FALSE(err) << *err;
  }
  // Ends the process's "launch" (saving what the game kept) and starts a new one on the same prefs.
  void Restart(const std::string& level, uint32_t seed = 1) { Boot(level, seed); }

  void TearDown() override {
    runtime_.reset();
    if (!prefsDir_.empty()) std::filesystem::remove_all(prefsDir_);
  }

  void Frames(int n, float dt = kFrame) { runtime_->RunFrames(n, dt); }
  void Seconds(float s, float dt = kFrame) { Frames(static_cast<int>(s / dt + 0.5f), dt); }

  Scene& GetScene() { return runtime_->GetScene(); }
  Runtime& GetRuntime() { return *runtime_; }
  SceneObject& Obj(const std::string& nameOrPath) {
    SceneObject* o = GetScene().Find(nameOrPath);
    if (!o) throw std::runtime_error("no object " + nameOrPath);
    return *o;
  }
  template <class T>
  T& Get(const std::string& nameOrPath) {
    T* c = Obj(nameOrPath).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + nameOrPath);
    return *c;
  }
  template <class T>
  T& GetTagged(const std::string& tag) {
    SceneObject* o = GetScene().FindWithTag(tag);
    if (!o || !o->GetComponent<T>()) throw std::runtime_error("no such component on the object tagged " + tag);
    return *o->GetComponent<T>();
  }

 private:
  std::string prefsDir_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace nl::test
