#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "tests/support/ProbeComponents.h"

namespace nl::test {
namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Log().clear(); }
  Scene scene;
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
  EXPECT_TRUE(p.started_);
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
  parent.SetActive(false);
  loop.RunFrame(0.016f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentsSkipUpdatesAndResumeWhenEnabled) {
  auto& p = scene.CreateObject("A").AddComponent<Probe>();
  loop.RunFrame(0.016f);
  p.SetEnabled(false);
  Log().clear();
  loop.RunFrame(0.016f);
  EXPECT_TRUE(Log().empty());
  p.SetEnabled(true);
  loop.RunFrame(0.016f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:OnEnable", "probe:Update"}));
}

}  // namespace
}  // namespace nl::test
