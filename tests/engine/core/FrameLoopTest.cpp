/*
 * Drives a FrameLoop over small scenes and checks what a frame sets going: how many fixed physics
 * steps run, in which order the phases come, and which routines are resumed. The scene owns the
 * recording subsystem, so tests that use it keep only a reference, good while the scene lives.
 * Time left below one 0.02 s step carries over, so an expected total depends on the frames before
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "tests/support/ProbeComponents.h"

namespace nl::test {
namespace {

struct StepCounter : Subsystem {
  int steps = 0;
  std::vector<std::string> order;
  void OnPollInput(Scene&) override { order.push_back("input"); }
  void OnPhysicsStep(Scene&, float dt) override {
    ++steps;
    // Holds on each physics call whatever the frame's length, since the loop varies the number of
    // steps and not their size.
    EXPECT_FLOAT_EQ(dt, 0.02f);
    order.push_back("physics");
  }
  void OnAnimate(Scene&, float) override { order.push_back("animate"); }
  void OnRender(Scene&) override { order.push_back("render"); }
};

TEST(FrameLoopTest, PhysicsStepsComeFromAnAccumulatorOfFixedSteps) {
  Scene scene;
  auto& counter = static_cast<StepCounter&>(scene.AddSubsystem(std::make_unique<StepCounter>()));
  FrameLoop loop(scene);
  struct Case {
    float dt;
    int expectedTotal;
  };
  // 0.05 s frames: 2 steps, then 3 (0.1 s = 5 steps), then 2 again ...
  for (Case c : {Case{0.05f, 2}, Case{0.05f, 5}, Case{0.05f, 7}, Case{0.05f, 10}, Case{0.01f, 10}, Case{0.01f, 11}}) {
    // The first 0.05 s gives 2 steps and leaves 0.01 s; the next frame then has 0.06 s, so 3 more
    // make 5. Of the two 0.01 s frames, only the second completes a step.
    loop.RunFrame(c.dt);
    EXPECT_EQ(counter.steps, c.expectedTotal) << "after a frame of " << c.dt;
  }
}

TEST(FrameLoopTest, ALongFrameIsCappedAtAThirdOfASecond) {
  Scene scene;
  auto& counter = static_cast<StepCounter&>(scene.AddSubsystem(std::make_unique<StepCounter>()));
  FrameLoop loop(scene);
  loop.RunFrame(5.0f);
  EXPECT_EQ(counter.steps, 16);  // 0.333 s of 0.02 s steps
  EXPECT_FLOAT_EQ(scene.GetClock().DeltaTime(), 0.333f);
  loop.RunFrame(0.1f);
  EXPECT_FLOAT_EQ(scene.GetClock().Now(), 0.1f);  // the first frame starts the clock at 0
}

TEST(FrameLoopTest, PhasesRunInOrderAndFixedUpdateSeesTheStepLength) {
  Scene scene;
  auto& counter = static_cast<StepCounter&>(scene.AddSubsystem(std::make_unique<StepCounter>()));
  auto& probe = scene.CreateObject("A").AddComponent<Probe>();
  FrameLoop loop(scene);
  loop.RunFrame(0.02f);  // started this frame: no FixedUpdate before its Start
  EXPECT_EQ(probe.fixedSteps, 0);
  loop.RunFrame(0.04f);
  EXPECT_EQ(probe.fixedSteps, 2);
  EXPECT_EQ(counter.order, (std::vector<std::string>{"input", "physics", "animate", "render", "input", "physics",
                                                     "physics", "animate", "render"}));
}

TEST(FrameLoopTest, RoutinesResumeOncePerFrameUntilDoneOrTheirOwnerIsGone) {
  Scene scene;
  FrameLoop loop(scene);
  int resumed = 0, owned = 0;
  // Returning false ends a routine, so this one is resumed in frames 1 to 3 and then dropped. The
  // owned one below always returns true and ends only with its owner.
  scene.Routines().Start([&] { return ++resumed < 3; });
  auto& owner = scene.CreateObject("Owner");
  scene.Routines().Start([&] { ++owned; return true; }, owner.Handle());
  loop.RunFrame(0.016f);
  loop.RunFrame(0.016f);
  scene.Destroy(owner);
  loop.RunFrame(0.016f);  // still resumed: destruction happens at the end of this frame
  loop.RunFrame(0.016f);
  loop.RunFrame(0.016f);
  EXPECT_EQ(resumed, 3);
  EXPECT_EQ(owned, 3);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

}  // namespace
}  // namespace nl::test
