// What the player looks at, on the house: the look ray's reach and layer, the rows of the targets with
// their conditions, the exit gate, the hatches, taken items, and the information line's timing.
#include <gtest/gtest.h>

#include "engine/level/SceneDump.h"
#include "game/ui/MenuManager.h"
#include "tests/game/run/HouseScenario.h"

namespace nl::test {
namespace {

class Look : public HouseScenario {
 protected:
  void SetUp() override {
    Launch();
    StandInTheOpen();
    auto anything = GetScene().Get<PhysicsWorld>()->Raycast(Eye().Position(), Eye().Forward(), 3.0f);
    ASSERT_FALSE(anything) << "the test spot must be open: " << anything->object->Name();
  }
  SceneObject& Door(int n) { return *Obj("DurysParent" + std::to_string(n)).Child(0); }
};

TEST_F(Look, ReachesTwoMetresExactlyAndNoFurther) {
  SceneObject& parent = Obj("DurysParent5");
  Present(Door(5), 1.5f, &parent);
  const float d = LookDistance();
  ASSERT_GT(d, 0);
  struct Case { float at; bool found; };
  for (Case c : {Case{2.0f, true}, Case{2.01f, false}, Case{1.99f, true}}) {
    parent.GetTransform().Translate(Eye().Forward() * (c.at - d));
    Frames(3);
    EXPECT_EQ(Shown("ButtonOpen"), c.found) << c.at;
    EXPECT_EQ(Player().actualItem, c.found ? 1 : 0) << c.at;
    EXPECT_EQ(Player().doorRef.Get() != nullptr, c.found) << c.at;
    parent.GetTransform().Translate(Eye().Forward() * (d - c.at));
  }
}

TEST_F(Look, PassesThroughEveryLayerButTheInteractiveOne) {
  Present(Door(5), 1.6f, &Obj("DurysParent5"));
  ASSERT_TRUE(Shown("ButtonOpen"));
  // a solid wall on the default layer and one on the player's layer, between the eye and the door
  for (int layer : {0, 9, 12}) {
    SceneObject& wall = GetScene().CreateObject("Siena" + std::to_string(layer));
    wall.SetLayer(layer);
    wall.AddComponent<BoxCollider>().size = {1.0f, 1.0f, 0.05f};
    wall.GetTransform().SetPosition(Eye().Position() + Eye().Forward() * 0.8f);
    wall.GetTransform().SetRotation(Eye().Rotation());
  }
  Frames(3);
  EXPECT_TRUE(Shown("ButtonOpen"));
  EXPECT_EQ(Player().actualItem, 1);
}

TEST_F(Look, TheKeyBeforeTheSafeIsOpenLeavesTheLastFramesPromptAndFlags) {
  SceneObject& note = *GetScene().FindWithTag("popierelis");
  Present(note, 1.0f);
  ASSERT_TRUE(Player().seePopierelis);
  const std::string notePrompt = TextOf("TextOpenClose");
  ASSERT_TRUE(TextShown("TextOpenClose"));
  EXPECT_EQ(Player().prompt, notePrompt);
  note.GetTransform().Translate({0, -5, 0});
  Present(*GetScene().FindWithTag("raktas"), 1.0f);
  EXPECT_FALSE(Player().seeKey);
  EXPECT_TRUE(Player().seePopierelis);
  EXPECT_TRUE(TextShown("TextOpenClose"));
  EXPECT_EQ(TextOf("TextOpenClose"), notePrompt);
  // with the safe open the key is offered
  Player().seifasOpen = true;
  Frames(2);
  EXPECT_TRUE(Player().seeKey);
  EXPECT_EQ(TextOf("TextOpenClose"), "Take a key.");
}

TEST_F(Look, TheExitGateWantsTheLockpickThenItsLockPickedThenOpens) {
  SceneObject& gate = Door(30);
  Present(gate, 1.2f, &Obj("DurysParent30"));
  EXPECT_EQ(Player().doorUnlockingNo, 30);
  EXPECT_EQ(TextOf("TextInfo"), "Lockpick required.");
  EXPECT_FALSE(Shown("ButtonOpen"));
  Seconds(3);  // shown again every frame: it stays while the ray stays
  EXPECT_TRUE(TextShown("TextInfo"));
  EXPECT_EQ(Player().actualItem, 0);

  Player().hasLockpick = true;
  Frames(2);
  EXPECT_FALSE(Shown("ButtonOpen"));
  EXPECT_EQ(Player().actualItem, 0) << "the lock-picking widgets, not the Open button";

  Player().unlockedDoor30 = true;
  Frames(2);
  EXPECT_TRUE(Shown("ButtonOpen"));
  EXPECT_EQ(Player().actualItem, 1);
  EXPECT_EQ(Player().doorRef.Get(), gate.GetComponent<game::Door>());
}

TEST_F(Look, AClosedHatchWantsTheHandleAndOpensOncePerRun) {
  SceneObject& hatch = *GetScene().FindWithTag("liukas2");
  // the hatch lies flat and is wide: the ray meets its near edge 0.6 m away
  Present(hatch, 0.6f + hatch.GetComponent<BoxCollider>()->size.x / 2);
  EXPECT_TRUE(Player().seeLiukas2);
  EXPECT_EQ(TextOf("TextInfo"), "Handle required.");
  EXPECT_FALSE(Shown("ButtonOpen"));
  Player().hasHandle = true;
  Frames(2);
  ASSERT_TRUE(Shown("ButtonOpen"));
  Tap("ButtonOpen");
  EXPECT_TRUE(Player().liukasOpen2);
  EXPECT_FALSE(Shown("ButtonOpen"));
  Seconds(3);
  EXPECT_FALSE(Shown("ButtonOpen")) << "an open hatch shows nothing";
}

TEST_F(Look, TakenItemsShowNothingAgain) {
  // Taking the handle leaves the Open button up (nothing that set hitActivated takes it down again).
  struct Case { const char* tag; bool game::PlayerManager::*see; bool game::PlayerManager::*has; bool openStays; };
  for (Case c : {Case{"ziedas", &game::PlayerManager::seeHandle, &game::PlayerManager::hasHandle, true},
                 Case{"lockpick", &game::PlayerManager::seeLockpick, &game::PlayerManager::hasLockpick, false},
                 Case{"trapItem", &game::PlayerManager::seeTrap, &game::PlayerManager::hasTrap, false}}) {
    SceneObject& item = *GetScene().FindWithTag(c.tag);
    item.GetComponent<BoxCollider>()->SetEnabled(true);
    Present(item, 1.0f);
    ASSERT_TRUE(Player().*c.see) << c.tag << " " << LookDistance();
    ASSERT_TRUE(Shown("ButtonOpen")) << c.tag;
    Press(Key::Action);
    EXPECT_TRUE(Player().*c.has) << c.tag;
    // its mesh is gone, its collider stays: the ray still meets it and nothing is offered
    EXPECT_FALSE(item.GetComponent<MeshRenderer>()->Enabled()) << c.tag;
    EXPECT_TRUE(item.GetComponent<BoxCollider>()->Enabled()) << c.tag;
    const Vec3 at = item.GetTransform().Position();
    item.GetTransform().Translate({0, -5, 0});
    Frames(3);
    item.GetTransform().SetPosition(at);
    Frames(3);
    EXPECT_GT(LookDistance(), 0) << c.tag;
    EXPECT_FALSE(Player().*c.see) << c.tag;
    EXPECT_EQ(Shown("ButtonOpen"), c.openStays) << c.tag;
    EXPECT_FALSE(TextShown("TextOpenClose")) << c.tag;
    item.GetTransform().Translate({0, -5, 0});
    Get<game::MenuManager>("Internal").HideOpen();
  }
}

TEST_F(Look, TheSecondOfTwoMessagesInOneFrameStaysItsFullTime) {
  auto& ui = Get<game::GameplayControls>("Internal");
  auto& info = Get<game::InfoTextManager>("Internal");
  Seconds(2.5f);  // the reset's message has gone
  ASSERT_FALSE(TextShown("TextInfo"));
  ui.ShowKeyReceivedMessage();
  ui.ShowEscapeMessage();
  EXPECT_EQ(TextOf("TextInfo"), "Exit the house.");
  Seconds(info.timeToShow - 0.1f);
  EXPECT_TRUE(TextShown("TextInfo"));
  Seconds(0.2f);
  EXPECT_FALSE(TextShown("TextInfo"));
}

TEST_F(Look, LookingAwayFromADrawerTakesTheOpenButtonAway) {
  SceneObject& drawer = *GetScene().Find("Stalcius1")->Parent();
  Present(drawer, 1.0f);
  EXPECT_EQ(Player().actualItem, 3);
  EXPECT_EQ(Player().komodosRef.Get(), drawer.GetComponent<game::Door>());
  EXPECT_TRUE(Player().hitActivated);
  StandInTheOpen(270);
  EXPECT_FALSE(Player().hitActivated);
  EXPECT_EQ(Player().actualItem, 0);
  EXPECT_FALSE(Shown("ButtonOpen"));
}

// A bug report's scene dump tells what the player looks at and what the prompt says.
TEST_F(Look, TheSceneDumpShowsTheLookFlagsTheTargetAndThePrompt) {
  Present(*GetScene().FindWithTag("popierelis"), 1.0f);
  const nlohmann::json dump = DumpScene(GetScene(), GetRuntime().Registry());
  const nlohmann::json* fields = nullptr;
  for (const auto& o : dump["objects"])
    for (const auto& c : o["components"])
      if (c["class"] == "PlayerManager") fields = &c["fields"];
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ((*fields)["seePopierelis"], true);
  EXPECT_EQ((*fields)["seeKey"], false);
  EXPECT_EQ((*fields)["hitActivated"], true);
  EXPECT_EQ((*fields)["actualItem"], 0);
  EXPECT_EQ((*fields)["prompt"], "See the note.");
}

}  // namespace
}  // namespace nl::test
