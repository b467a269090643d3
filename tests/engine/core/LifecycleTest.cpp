/*
 * Records hook calls as text in the shared Log() and compares the whole list, so a missing, extra
 * or misplaced call fails. Components are added to a scene, a FrameLoop runs frames over it, and
 * Awake and OnEnable are expected at creation or activation, while Start, Update and LateUpdate
 * come from the frames. Many tests clear the log midway, so that only the calls after that point
 * are compared.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "tests/support/ProbeComponents.h"

namespace nl::test {
namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  // The log outlives a single test, so lines left by the previous one would otherwise lead the
  // next comparison.
  void SetUp() override { Log().clear(); }
  Scene scene;
  // Declared after the scene because it is built from it, and members are initialised in
  // declaration order.
  FrameLoop loop{scene};
};

TEST_F(LifecycleTest, AwakeAtCreationThenStartBeforeTheFirstUpdate) {
  auto& o = scene.CreateObject("A");
  auto& p = o.AddComponent<Probe>();
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
  loop.RunFrame(0.016f);
  loop.RunFrame(0.016f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "probe:Start", "probe:Update",
                                             "probe:Update"}));
  EXPECT_TRUE(p.Started());
}

TEST_F(LifecycleTest, LoadedObjectsWaitForActivation) {
  scene.BeginLoading();
  scene.CreateObject("A").AddComponent<Probe>();
  EXPECT_TRUE(Log().empty());
  scene.ActivateLoaded();
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
}

TEST_F(LifecycleTest, StartsFollowExecutionOrderThenCreationOrder) {
  auto add = [&](const char* label, int order) {
    auto& p = scene.CreateObject(label).AddComponent<Probe>();
    // Label and order are set once AddComponent has returned, so Awake has already logged under
    // the default label. That is harmless here, as the log is cleared before the frame that runs
    // the Starts.
    p.label = label;
    p.order = order;
  };
  add("late", 10);
  add("first", -100);
  add("plainA", 0);
  add("plainB", 0);
  Log().clear();
  loop.RunFrame(0.016f);
  std::vector<std::string> starts;
  for (auto& s : Log())
    if (s.ends_with(":Start")) starts.push_back(s);
  EXPECT_EQ(starts, (std::vector<std::string>{"first:Start", "plainA:Start", "plainB:Start", "late:Start"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreNotAwokenUntilActivated) {
  auto& parent = scene.CreateObject("Parent");
  parent.SetActive(false);
  auto& child = scene.CreateObject("Child", &parent);
  child.AddComponent<Probe>();
  loop.RunFrame(0.016f);
  EXPECT_TRUE(Log().empty());
  parent.SetActive(true);
  loop.RunFrame(0.016f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "probe:Start", "probe:Update"}));
  Log().clear();
  // Switching off the parent must reach the child's component at once or within the frame, with
  // OnDisable as the only line: no Update follows.
  parent.SetActive(false);
  loop.RunFrame(0.016f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentsSkipUpdatesAndResumeWhenEnabled) {
  auto& p = scene.CreateObject("A").AddComponent<Probe>();
  loop.RunFrame(0.016f);
  p.SetEnabled(false);
  // Clears the OnDisable line as well, so the empty log checked next speaks only for the skipped
  // frame. After enabling, OnEnable comes again but Start does not.
  Log().clear();
  loop.RunFrame(0.016f);
  EXPECT_TRUE(Log().empty());
  p.SetEnabled(true);
  loop.RunFrame(0.016f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:OnEnable", "probe:Update"}));
}

// Declares only the late step; the derived class below adds a per-frame step of its own.
class LateOnly : public ComponentOf<LateOnly> {
 public:
  void LateUpdate() override { Log().push_back(name + ":LateUpdate"); }
  std::string name = "late";
};
class LateAndUpdate : public LateOnly {
 public:
  void Update() override { Log().push_back(name + ":Update"); }
};

TEST_F(LifecycleTest, EachHookRunsInCreationOrderForTheClassesThatHaveIt) {
  auto& a = scene.CreateObject("A").AddComponent<Probe>();
  a.label = "a";
  scene.CreateObject("B").AddComponent<LateOnly>().name = "b";
  auto& c = scene.CreateObject("C").AddComponent<Probe>();
  c.label = "c";
  scene.CreateObject("D").AddComponent<LateAndUpdate>().name = "d";  // derived without a helper of its own
  // Gets the Starts out of the way, so the next frame shows only the per-frame hooks. All Updates
  // come before the first LateUpdate, which is why "b", created second, logs after "d".
  loop.RunFrame(0.02f);
  Log().clear();
  loop.RunFrame(0.02f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"a:Update", "c:Update", "d:Update", "b:LateUpdate", "d:LateUpdate"}));
  EXPECT_EQ(a.fixedSteps, 1);  // from the frame after their Start
  EXPECT_EQ(c.fixedSteps, 1);
}

TEST_F(LifecycleTest, ADestroyedComponentLeavesEveryHookAndACopyJoinsThem) {
  auto& a = scene.CreateObject("A");
  a.AddComponent<Probe>().label = "a";
  a.AddComponent<LateOnly>().name = "a";
  loop.RunFrame(0.02f);
  SceneObject& copy = scene.Instantiate(a);
  // The copy gets its own labels so that its lines can be told from the original's in the one log.
  copy.GetComponent<Probe>()->label = "copy";
  copy.GetComponent<LateOnly>()->name = "copy";
  scene.Destroy(a);
  Log().clear();
  loop.RunFrame(0.02f);  // the copy starts; the original runs no more and goes at the end of the frame
  loop.RunFrame(0.02f);
  // The first five lines are frame one, with the original's OnDisable and OnDestroy after the
  // copy's LateUpdate; the last two are frame two, where the copy does not start again.
  EXPECT_EQ(Log(), (std::vector<std::string>{"copy:Start", "copy:Update", "copy:LateUpdate", "a:OnDisable",
                                             "a:OnDestroy", "copy:Update", "copy:LateUpdate"}));
}

}  // namespace
}  // namespace nl::test
