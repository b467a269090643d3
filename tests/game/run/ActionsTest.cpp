// What Open and Hide do, on the house: the ten cases of the action in their order, doors that never
// open, the key door, the ghost hearing doors at the higher difficulties, where the handle and the
// lockpick are put, and taking the key and the trap item.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/text/GameplayTranslate.h"
#include "game/ui/MenuManager.h"
#include "tests/game/run/HouseScenario.h"

namespace nl::test {
namespace {

using game::PlayerManager;

class Actions : public HouseScenario {
 protected:
  SceneObject& Leaf(int n) { return *Obj("DurysParent" + std::to_string(n)).Child(0); }
  game::Door& DoorOf(int n) { return *Leaf(n).GetComponent<game::Door>(); }
  void LookAtDoor(int n) {
    StandInTheOpen();
    Present(Leaf(n), 1.2f, &Obj("DurysParent" + std::to_string(n)));
    ASSERT_TRUE(Shown("ButtonOpen")) << n;
  }
};

// Each row makes its own case and every later one apply; only its own effect may follow.
TEST_F(Actions, TheFirstCaseThatAppliesIsTheOnlyOnePerformed) {
  Launch();
  PlayerManager& p = Player();
  SceneObject& drawer = *Obj("Stalcius1").Parent();
  auto handleShown = [&] { return GetScene().FindWithTag("ziedas")->GetComponent<MeshRenderer>()->Enabled(); };
  struct Effect { const char* name; std::function<bool()> done; };
  const std::vector<Effect> effects = {
      {"key", [&] { return p.hasKey; }},
      {"note", [&] { return Get<AudioSource>("SeifoGarsas").IsPlaying(); }},
      {"hatch 1", [&] { return p.liukasOpen; }},
      {"hatch 2", [&] { return p.liukasOpen2; }},
      {"handle", [&] { return !handleShown(); }},
      {"lockpick", [&] { return p.hasLockpick; }},
      {"secret button", [&] { return p.mygtukasPressed; }},
      {"trap item", [&] { return p.hasTrap; }},
      {"leave hiding", [&] { return !p.guli; }},
      {"drawer", [&] { return drawer.GetComponent<game::Door>()->doorState; }},
  };
  for (size_t first = 0; first < effects.size(); ++first) {
    Tap("ButtonQuitToMenu");
    Tap("ButtonQuitYesToMenu");
    Tap("ButtonPlay");
    Tap("ButtonTaskPlay");
    StandInTheOpen();
    p.seifasOpen = p.hasHandle = true;
    p.seeKey = first <= 0;
    p.seePopierelis = first <= 1;
    p.seeLiukas = first <= 2;
    p.seeLiukas2 = first <= 3;
    p.seeHandle = first <= 4;
    p.seeLockpick = first <= 5;
    p.seeMygtukas = first <= 6;
    p.seeTrap = first <= 7;
    p.guli = first <= 8;
    p.lastPlayerPos = Obj("Player").GetTransform().Position();
    p.SetKomodosRef(drawer.GetComponent<game::Door>());
    p.TakeAction();
    std::vector<bool> done;
    for (const Effect& e : effects) done.push_back(e.done());
    Seconds(1.5f);  // the drawer's movement ends
    done.back() = effects.back().done();
    for (size_t k = first; k < effects.size(); ++k)
      EXPECT_EQ(done[k], k == first) << "case " << effects[first].name << ": " << effects[k].name;
  }
}

TEST_F(Actions, DoorsThatNeverOpenAndTheKeyDoor) {
  Launch();
  LookAtDoor(8);  // closed for good
  Tap("ButtonOpen");
  Seconds(2);
  EXPECT_FALSE(DoorOf(8).doorState);

  LookAtDoor(10);  // the key door
  ASSERT_TRUE(DoorOf(10).requiresKey);
  Tap("ButtonOpen");
  EXPECT_EQ(TextOf("TextInfo"), "Requires key.");
  Seconds(2);
  EXPECT_FALSE(DoorOf(10).doorState);

  Player().hasKey = true;
  Tap("ButtonOpen");
  Seconds(2);
  EXPECT_TRUE(DoorOf(10).doorState);
  EXPECT_EQ(TextOf("TextInfo"), Get<game::GameplayTranslate>("Internal").Text("task4Text"));
  EXPECT_TRUE(Shown("ButtonOpen")) << "the same door can be closed with the next press";
}

TEST_F(Actions, TheGhostHearsDoorsOnlyAtTheTwoHigherDifficulties) {
  for (int difficulty : {1, 2, 3}) {
    Launch(difficulty);
    Player().PauseGame();  // the test moves the player and the door; the ghost keeps its plan
    const Vec3 checkpoint = Obj("Virtuve_Door3").GetTransform().Position();
    LookAtDoor(3);
    Tap("ButtonOpen");
    const Vec3 goal = Get<NavMeshAgent>("Enemy").Destination();
    EXPECT_EQ(Distance(goal, checkpoint) < 0.5f, difficulty >= 2) << difficulty;
  }
}

TEST_F(Actions, TheHandleGoesInDrawersOneToThreeAndTheLockpickOnShelvesThreeToFive) {
  Launch();
  std::map<std::string, int> handle, lockpick;
  for (int i = 0; i < 600; ++i) {
    Player().HideHandle();
    Player().HideLockpick();
    ++handle[GetScene().FindWithTag("ziedas")->Parent()->Name()];
    ++lockpick[GetScene().FindWithTag("lockpick")->Parent()->Name()];
  }
  ASSERT_EQ(handle.size(), 3u);
  ASSERT_EQ(lockpick.size(), 3u);
  // the last of each range needs a draw of at least its whole number: less likely, still reached
  EXPECT_GT(handle["Stalcius3"], 100);
  EXPECT_LT(handle["Stalcius3"], handle["Stalcius1"]);
  EXPECT_GT(handle["Stalcius1"], 0);
  EXPECT_GT(handle["Stalcius2"], 0);
  EXPECT_GT(lockpick["SpintaLentynu5"], 100);
  EXPECT_GT(lockpick["SpintaLentynu3"], 0);
  EXPECT_GT(lockpick["SpintaLentynu4"], 0);
  const Vec3 local = GetScene().FindWithTag("ziedas")->GetTransform().LocalPosition();
  EXPECT_NEAR(local.x, 0.3f, 1e-6f);
  EXPECT_NEAR(local.y, -0.004f, 1e-6f);
}

TEST_F(Actions, TakingTheKeyTellsTheWayOutAndTheTrapItemAddsToTheStock) {
  Launch();
  StandInTheOpen();
  Player().seifasOpen = true;
  SceneObject& key = *GetScene().FindWithTag("raktas");
  Present(key, 1.0f);
  Tap("ButtonOpen");
  EXPECT_TRUE(Player().hasKey);
  EXPECT_EQ(TextOf("TextInfo"), "Exit the house.");
  EXPECT_FALSE(key.GetComponent<MeshRenderer>()->Enabled());
  EXPECT_FALSE(Shown("ButtonOpen"));

  const int before = GetScene().GetPrefs().GetInt("orvik_trapCount");
  key.GetTransform().Translate({0, -5, 0});
  Frames(3);  // looking at nothing clears the key's flag, which would otherwise still take the press
  SceneObject& trap = *GetScene().FindWithTag("trapItem");
  trap.GetComponent<BoxCollider>()->SetEnabled(true);
  Present(trap, 1.0f);
  ASSERT_TRUE(Player().seeTrap) << LookDistance();
  ASSERT_TRUE(Shown("ButtonOpen"));
  Press(Key::Action);
  EXPECT_TRUE(Player().hasTrap);
  EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_trapCount"), before + 1);
  Press(Key::Action);
  EXPECT_EQ(GetScene().GetPrefs().GetInt("orvik_trapCount"), before + 1) << "one trap item per run";
}

}  // namespace
}  // namespace nl::test
