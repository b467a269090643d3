// The runtime's start in two halves (a browser shows the window's card between them) gives the same
// game as the one-call start.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

namespace nl {
namespace {

TEST(RuntimeStartTest, PlatformFirstMakesOnlyThePlatformUntilTheRestIsStarted) {
  Runtime runtime(RuntimeOptions{}, RuntimeStart::PlatformFirst);
  Scene& scene = runtime.GetScene();
  EXPECT_FALSE(runtime.Started());
  EXPECT_NE(scene.Get<Platform>(), nullptr);
  EXPECT_EQ(scene.Get<Input>(), nullptr);
  EXPECT_EQ(scene.Get<Renderer>(), nullptr);
  EXPECT_EQ(runtime.Registry().Find("MeshRenderer"), nullptr);

  runtime.StartRest();
  EXPECT_TRUE(runtime.Started());
  Input* input = scene.Get<Input>();
  Renderer* renderer = scene.Get<Renderer>();
  ASSERT_NE(input, nullptr);
  ASSERT_NE(renderer, nullptr);
  EXPECT_NE(runtime.Registry().Find("MeshRenderer"), nullptr);
  runtime.StartRest();  // once only: the same subsystems, nothing added twice
  EXPECT_EQ(scene.Get<Input>(), input);
  EXPECT_EQ(scene.Get<Renderer>(), renderer);
}

// Loading a level or running a frame on a half-started runtime finishes the start first, so the level
// finds every component class and subsystem it names.
TEST(RuntimeStartTest, ALevelOrAFrameBeforeTheRestStartsItFirst) {
  Runtime loads(RuntimeOptions{}, RuntimeStart::PlatformFirst);
  auto error = loads.LoadLevel("assets/levels/sample.json");
  ASSERT_FALSE(error) << *error;
  EXPECT_TRUE(loads.Started());
  EXPECT_NE(loads.GetScene().Find("Room/Table"), nullptr);

  Runtime runs(RuntimeOptions{}, RuntimeStart::PlatformFirst);
  runs.RunFrames(2, 1.0f / 60);
  EXPECT_TRUE(runs.Started());
  EXPECT_GT(runs.GetScene().GetClock().Now(), 0.0);

  Runtime whole(RuntimeOptions{});
  EXPECT_TRUE(whole.Started());
}

}  // namespace
}  // namespace nl
