// A scene with input and the UI (recording what it would draw), levels written inline as JSON, and a
// Recorder component that UI events call so tests can read what fired, in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/level/LevelLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/null/NullUiRenderer.h"

namespace nl::test {

class Recorder : public ComponentOf<Recorder> {
 public:
  std::vector<std::string> calls;
  void Record(const std::string& what) { calls.push_back(what); }
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : loop(scene) {
    RegisterUiComponents(registry);
    registry.Register<Recorder>("Recorder", [](ClassBuilder<Recorder>& b) { b.Operation("Record", &Recorder::Record); });
    scene.SetRegistry(&registry);
    input = &InstallInput(scene);
    ui = &InstallUi(scene, {.record = true});
  }

  // Loads objects (a JSON array body) plus an object "Log" with a Recorder.
  void Load(const std::string& objects) {
    std::string text = R"({"objects": [{"name": "Log", "components": {"Recorder": {}}}, )" + objects + "]}";
    auto err = LevelLoader(scene, registry).LoadText(text, "ui.json", ".");
    ASSERT_FALSE(err) << *err;
  }
  std::optional<std::string> TryLoad(const std::string& objects) {
    return LevelLoader(scene, registry).LoadText(R"({"objects": [)" + objects + "]}", "ui.json", ".");
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) loop.RunFrame(1.0f / 60.0f);
  }
  ScriptedInput& Fingers() { return input->Scripted(); }
  void Tap(Vec2 p, int finger = 0) {
    Fingers().Down(finger, p);
    Frame();
    Fingers().Up(finger);
    Frame();
  }
  std::vector<std::string>& Calls() { return scene.Find("Log")->GetComponent<Recorder>()->calls; }
  template <class T>
  T* Get(const std::string& object) {
    SceneObject* o = scene.Find(object);
    return o ? o->GetComponent<T>() : nullptr;
  }
  const UiDrawCommand* Drawn(const std::string& object, UiDrawCommand::Kind kind = UiDrawCommand::Kind::Image) {
    return UiRecorderOf(*ui)->Find(object, kind);
  }
  static std::string Record(const std::string& what) {
    return R"([{"target": "Log", "call": "Recorder.Record", "arg": ")" + what + R"("}])";
  }

  ComponentRegistry registry;
  Scene scene;
  Input* input = nullptr;
  UiSystem* ui = nullptr;
  FrameLoop loop;
};

// A widget at a position and size (canvas units, anchored at the canvas's bottom-left by its centre).
inline std::string Rect_(float x, float y, float w, float h) {
  return R"("RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [)" + std::to_string(x) +
         ", " + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + ", " + std::to_string(h) + "]}";
}

}  // namespace nl::test
