// A scene with only the Input subsystem, driven one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/scripted/ScriptedInput.h"

namespace nl::test {

class InputFixture : public ::testing::Test {
 protected:
  InputFixture() : input(InstallInput(scene)), loop(scene) {}
  void Frame() { loop.RunFrame(1.0f / 60.0f); }
  ScriptedInput& Script() { return input.Scripted(); }
  const Touch* TouchOf(int fingerId) const {
    for (auto& t : input.Touches())
      if (t.fingerId == fingerId) return &t;
    return nullptr;
  }
  Scene scene;
  Input& input;
  FrameLoop loop;
};

}  // namespace nl::test
