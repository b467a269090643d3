// The safe on the house: the code typed on the keypad by taps, the keypad and the note view pausing the
// run with the ghost, the note's drawer by difficulty and the safe's place, over many draws.
#include <map>
#include <set>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/house/Door.h"
#include "game/house/SeifasTrigger.h"
#include "tests/game/run/EscapeFixture.h"

namespace nl::test {
namespace {

class Safe : public EscapeFixture {
 protected:
  // What the Open button does at the safe: the keypad opens, then the typed code is emptied.
  void OpenKeypad() {
    Ui().ShowSeifasCode();
    Player().TruncateSeifoKodas();
    Frames(1);
  }
  void Type(const std::string& keys) {
    for (char k : keys) Tap(std::string("Button") + k);
  }
};

struct CodeCase {
  const char* code;      // the run's code
  const char* typed;     // keys tapped on the keypad
  bool opens;
  const char* display;   // what the keypad shows afterwards
};

class SafeCodes : public Safe, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(SafeCodes, OpenOnlyForTheExactFourDigitsThenHash) {
  const CodeCase c = GetParam();
  Launch(1);
  Play();
  Player().requiredSeifoKodas = c.code;
  OpenKeypad();
  ASSERT_TRUE(CanvasOn("CanvasSeifas"));
  Type(c.typed);
  EXPECT_EQ(Player().seifasOpen, c.opens);
  EXPECT_EQ(TextOf("TextSeifoKodas"), c.display);
  EXPECT_EQ(CanvasOn("CanvasSeifas"), !c.opens) << "a wrong code leaves the keypad open";
  EXPECT_EQ(CanvasOn("Canvas"), c.opens);
  EXPECT_EQ(Get<game::SeifasTrigger>("Seifas").active, !c.opens);
  if (c.opens) {
    EXPECT_EQ(Player().actualItem, 0);
    EXPECT_EQ(TextOf("TextInfo"), "Safe opened.");
    Seconds(1.5f);
    EXPECT_TRUE(Get<game::Door>("SeifoDureles").doorState) << "the safe door swings open";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keypad, SafeCodes,
    ::testing::Values(CodeCase{"0472", "0472#", true, "0472"}, CodeCase{"0007", "0007#", true, "0007"},
                      CodeCase{"0472", "472#", false, ""},          // the leading zero must be typed
                      CodeCase{"0472", "04721#", false, ""},        // five digits fail and clear
                      CodeCase{"0472", "#", false, ""},             // "#" on an empty display
                      CodeCase{"0472", "04*", false, ""},           // "*" clears without closing
                      CodeCase{"0472", "93*0472#", true, "0472"},       // and the code can follow it
                      CodeCase{"9999", "999", false, "999"},
                      CodeCase{"1234", "1234", false, "1234"}));     // no "#", nothing happens yet

TEST_F(Safe, TheKeypadPausesTheRunAndTheGhostAndAlwaysOpensEmpty) {
  Launch(1);
  Play();
  Player().requiredSeifoKodas = "5555";
  OpenKeypad();
  EXPECT_TRUE(Ghost().isGameOover);
  EXPECT_FALSE(Player().TimerRunning());
  Type("12#3");  // a failed try, then a digit
  EXPECT_EQ(TextOf("TextSeifoKodas"), "3");
  Tap("ButtonSeifasClose");
  EXPECT_FALSE(CanvasOn("CanvasSeifas"));
  EXPECT_TRUE(CanvasOn("Canvas"));
  EXPECT_FALSE(Ghost().isGameOover);
  EXPECT_TRUE(Player().TimerRunning());
  EXPECT_EQ(TextOf("TextInfo"), "Open safe before escaping the house.");
  OpenKeypad();
  EXPECT_EQ(Player().seifoKodas, "");
  EXPECT_EQ(TextOf("TextSeifoKodas"), "");
}

TEST_F(Safe, TheNoteShowsTheCodeWithItsZerosPausesTheGhostAndClosesWithTheNextTask) {
  Launch(2);
  Play();
  Player().requiredSeifoKodas = "0090";
  Ui().ShowPopierelis();
  Frames(1);
  EXPECT_TRUE(ImageShown("PopierelisImage"));
  EXPECT_TRUE(TextShown("PopierelisText"));
  EXPECT_EQ(TextOf("PopierelisText"), "0090#");
  EXPECT_TRUE(Ghost().isGameOover);
  EXPECT_FALSE(Player().TimerRunning());
  Tap("ButtonCancelPopierelis");
  EXPECT_FALSE(ImageShown("PopierelisImage"));
  EXPECT_FALSE(TextShown("PopierelisText"));
  EXPECT_FALSE(Ghost().isGameOover);
  EXPECT_TRUE(Player().TimerRunning());
  EXPECT_EQ(TextOf("TextInfo"), "Open safe and take a key.");
}

TEST_F(Safe, EveryRunDrawsFourDigitsAndTheNoteAndSafePlacesOverManySeeds) {
  Launch(0);
  Scene& scene = GetScene();
  game::PlayerManager& player = Player();
  SceneObject& note = *scene.FindWithTag("popierelis");
  SceneObject& safe = Obj("seifas");
  const float safeHeight = safe.GetTransform().Position().y;

  std::set<std::string> spots;
  for (SceneObject* s : Obj("SeifoSpots").Children()) spots.insert(s->Name());
  for (int difficulty : {0, 1, 3}) {
    scene.GetPrefs().SetInt("orvik_difficulty", difficulty);
    std::map<std::string, int> drawers;
    std::set<std::string> placed;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      scene.GetRandom().Seed(seed);
      player.PrepareGame();
      ASSERT_EQ(player.requiredSeifoKodas.size(), 4u);
      for (char d : player.requiredSeifoKodas) ASSERT_TRUE(d >= '0' && d <= '9') << player.requiredSeifoKodas;
      drawers[note.Parent()->Name()]++;
      const Vec3 local = note.GetTransform().LocalPosition();
      ASSERT_NEAR(local.x, 0.3f, 1e-5f);
      ASSERT_NEAR(local.y, 0.004f, 1e-5f);
      ASSERT_NEAR(local.z, -0.0013f, 1e-5f);
      const Vec3 at = safe.GetTransform().Position();
      ASSERT_NEAR(at.y, safeHeight, 1e-4f) << "the safe keeps its height";
      for (SceneObject* s : Obj("SeifoSpots").Children()) {
        const Vec3 p = s->GetTransform().Position();
        if (std::abs(p.x - at.x) < 1e-3f && std::abs(p.z - at.z) < 1e-3f) {
          placed.insert(s->Name());
          EXPECT_LT(Distance(s->GetTransform().EulerAngles(), safe.GetTransform().EulerAngles()), 0.05f);
        }
      }
    }
    if (difficulty == 0) {
      EXPECT_EQ(drawers, (std::map<std::string, int>{{"Stalcius1", 300}}));
    } else {
      std::set<std::string> seen;
      for (auto& [name, n] : drawers) seen.insert(name);
      EXPECT_EQ(seen, (std::set<std::string>{"Stalcius2", "Stalcius3", "Stalcius4", "Stalcius5", "Stalcius6",
                                             "Stalcius7", "Stalcius8"}))
          << "drawers 2 to 8, never 1";
    }
    EXPECT_EQ(placed, spots) << "every spot below the root, never the root";
  }
}

// The note and the handle can share drawer 1 (always the note's drawer at difficulty 0): the flat note
// must not cover the handle, or the handle could never be taken and a run with the lockpick behind the
// attic hatch could never be won; the note stays in view beside it.
TEST_F(Safe, TheNoteInTheHandlesDrawerLeavesBothInView) {
  Launch(0);
  Play();
  Scene& scene = GetScene();
  SceneObject* note = scene.FindWithTag("popierelis");
  SceneObject* handle = scene.FindWithTag("ziedas");
  ASSERT_NE(note, nullptr);
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(note->Parent(), &Obj("Stalcius1"));
  handle->SetParent(&Obj("Stalcius1"));
  handle->GetTransform().SetLocalPosition({0.3f, -0.004f, -0.0013f});  // where the reset puts it
  Frames(2);

  PhysicsWorld* physics = scene.Get<PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  auto down = [&](const Vec3& at) -> std::string {
    auto hit = physics->Raycast(at + Vec3{0, 0.04f, 0}, {0, -1, 0}, 0.2f, 256);
    return hit && hit->object ? hit->object->Tag() : std::string("nothing");
  };
  EXPECT_EQ(down(handle->GetTransform().Position()), "ziedas");
  // a corner of the note, farther from the handle's centre than any point of the handle
  EXPECT_EQ(down(note->GetTransform().TransformPoint({0.08f, 0, 0.055f})), "popierelis");
}

}  // namespace
}  // namespace nl::test
