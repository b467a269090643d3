// Shared by the run and menu scenario tests: the small level they run on, stored preferences written
// before a launch, taps on named widgets, and short lookups of the components they assert on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "tests/support/GameFixture.h"

namespace nl::test {

inline const char* kRunLevel = "tests/fixtures/game/run/run.json";

// Writes keys into the preference store of a test before the game starts.
inline void SeedPrefs(const std::string& dir, const std::function<void(Prefs&)>& write) {
  std::filesystem::create_directories(dir);
  Prefs p;
  p.Open((std::filesystem::path(dir) / "prefs.json").string());
  write(p);
  p.Save();
}

// Reads the store as a later launch would find it on disk.
inline Prefs SavedPrefs(const std::string& dir) {
  Prefs p;
  p.Open((std::filesystem::path(dir) / "prefs.json").string());
  return p;
}

// Taps the centre of a named widget through the scripted touch backend and lets the tap land.
inline void TapWidget(Scene& scene, const std::function<void(int)>& frames, const std::string& name) {
  Input* input = scene.Get<Input>();
  ASSERT_NE(input, nullptr);
  WidgetLocation at = input->LocateWidget(name);
  ASSERT_TRUE(at.position) << name << ": " << at.error;
  input->Scripted().Tap(*at.position);
  frames(3);
}

template <class T>
T* On(Scene& scene, const std::string& name) {
  SceneObject* o = scene.Find(name);
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace nl::test
