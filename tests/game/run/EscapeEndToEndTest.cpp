// The whole escape on the house, played only through the input layer: walking, turning the view by
// drags and tapping widgets. From the upstairs bedroom to the note in its drawer, the code read off the
// note and typed on the keypad, the key from the safe, the key door, the lockpick, and the exit gate
// picked by holding the unlock button, to the success screen with the counted time and the stored best.
//
// A pilot plays the run and writes each thing it does as a line of an input script; the run is
// recorded under tests/fixtures/game/run/ and must come out byte for byte the same, and the recorded
// file alone, replayed on a fresh launch, must escape as well. NL_RECORD_ESCAPE=1 rewrites the files.
#include <cstdlib>
#include <fstream>

#include "engine/nav/NavMesh.h"
#include "game/run/CompleteTextAnimation.h"
#include "tests/game/run/EscapeFixture.h"
#include "tests/game/run/EscapePilot.h"

namespace nl::test {
namespace {

struct EscapeCase {
  int difficulty;
  uint32_t seed;
  float wait;  // seconds spent in the bedroom at the start, while the ghost's first walk takes it past
  const char* script;
};

class EscapeEndToEnd : public EscapeFixture, public ::testing::WithParamInterface<EscapeCase> {
 protected:
  void LaunchFor(const EscapeCase& c) { LaunchForEscape(c.difficulty, c.seed); }
  Vec3 OnFloor(const Vec3& p) {
    auto at = GetScene().Get<NavMesh>()->SamplePosition(p, 1.5f);
    return at ? *at : p;
  }
  // Where to stand to reach into something that opens along its own forward axis.
  Vec3 InFrontOf(SceneObject& o, float distance) {
    const Vec3 f = o.GetTransform().Forward();
    return OnFloor(o.GetTransform().Position() + Vec3{f.x, 0, f.z} * distance);
  }

  // The run, played by the pilot; returns the run time the success screen counts to.
  void Escape(EscapePilot& pilot, float wait) {
    game::PlayerManager& player = Player();
    pilot.Click("ButtonPlay");
    pilot.Click("ButtonTaskPlay");
    ASSERT_TRUE(CanvasOn("Canvas"));
    pilot.Wait(wait);

    // The note: open its drawer, read it, close the view.
    SceneObject& note = *GetScene().FindWithTag("popierelis");
    SceneObject& drawer = *note.Parent()->Parent();
    ASSERT_TRUE(pilot.GoTo(InFrontOf(drawer, 0.9f)));
    ASSERT_TRUE(pilot.LookAt(EscapePilot::LeafCentre(drawer)));
    ASSERT_EQ(player.komodosRef.Get(), drawer.GetComponent<game::Door>()) << "the view rests on the drawer";
    pilot.Click("ButtonOpen");
    pilot.Wait(1.0f);
    // Low drawers show what lies in them only from close by and above, over their front.
    const Vec3 out = drawer.GetTransform().Forward();
    const Vec3 notePos = note.GetTransform().Position();
    pilot.GoTo(OnFloor(notePos + Vec3{out.x, 0, out.z} * 0.5f), 0.12f, false, 6);  // as close as it gets
    ASSERT_TRUE(pilot.LookAt(notePos + Vec3{out.x, 0, out.z} * 0.06f));
    ASSERT_TRUE(player.seePopierelis);
    pilot.Click("ButtonOpen");
    ASSERT_TRUE(TextShown("PopierelisText"));
    std::string code = TextOf("PopierelisText");
    ASSERT_EQ(code.size(), 5u);
    code.pop_back();  // the "#" after the digits
    pilot.Click("ButtonCancelPopierelis");

    // The safe: stand in its zone, type the code read off the note.
    SceneObject& zone = Obj("Seifas");
    ASSERT_TRUE(pilot.GoTo(OnFloor(EscapePilot::LeafCentre(zone))));
    pilot.Frame(4);
    ASSERT_EQ(player.actualItem, 4) << "the safe is offered in its zone";
    pilot.Click("ButtonOpen");
    ASSERT_TRUE(CanvasOn("CanvasSeifas"));
    for (char d : code) pilot.Click(std::string("Button") + d);
    pilot.Click("Button#");
    ASSERT_TRUE(player.seifasOpen);
    pilot.Wait(1.5f);

    // The key inside, seen square through the open door.
    pilot.GoTo(InFrontOf(Obj("seifas"), 0.85f), 0.1f, false, 6);
    ASSERT_TRUE(pilot.LookAt(GetScene().FindWithTag("raktas")->GetTransform().Position()));
    ASSERT_TRUE(player.seeKey);
    pilot.Click("ButtonOpen");
    ASSERT_TRUE(player.hasKey);

    // The key door at the back, then out into the yard.
    SceneObject& keyDoor = Obj("Durys/DurysParent10/Durys10");
    const Vec3 door = EscapePilot::LeafCentre(keyDoor);
    ASSERT_TRUE(pilot.GoTo(OnFloor({door.x, door.y, door.z + 0.9f})));
    ASSERT_TRUE(pilot.LookAt(door));
    pilot.Click("ButtonOpen");
    pilot.Wait(1.6f);
    ASSERT_TRUE(pilot.GoTo({door.x, -1.0f, door.z - 1.8f}, 0.35f, true));

    // The lockpick on its shelf.
    SceneObject& pick = *GetScene().FindWithTag("lockpick");
    ASSERT_TRUE(pilot.GoTo(InFrontOf(*pick.Parent()->Parent(), 0.85f)));
    ASSERT_TRUE(pilot.LookAt(pick.GetTransform().Position()));
    ASSERT_TRUE(player.seeLockpick);
    pilot.Click("ButtonOpen");
    ASSERT_TRUE(player.hasLockpick);

    // The exit gate: look at it, hold the unlock button.
    const Vec3 gate = EscapePilot::LeafCentre(Obj("Durys/DurysParent30/Durys30"));
    ASSERT_TRUE(pilot.GoTo(OnFloor({gate.x, gate.y, gate.z - 1.1f})));
    ASSERT_TRUE(pilot.LookAt(gate));
    ASSERT_TRUE(ImageShown("UnlockStatusImage"));
    pilot.Press("ButtonUnlock", 2.7f);
    pilot.Wait(12);
  }

  void ExpectEscaped() {
    EXPECT_TRUE(Player().unlockedDoor30);
    EXPECT_TRUE(CanvasOn("CanvasSuccess"));
    const int seconds = static_cast<int>(Player().sessionTime);
    EXPECT_GT(seconds, 20);
    const std::string shown = game::CompleteTextAnimation::GetTimeText(static_cast<float>(seconds));
    EXPECT_EQ(TextOf("TextTime"), shown);
    EXPECT_EQ(TextOf("TextBestTime"), "(" + shown + ")") << "the first success shows its own time as the best";
    EXPECT_EQ(SavedPrefs(PrefsDir()).GetInt("orvik_bestTime"), seconds);
  }
};

TEST_P(EscapeEndToEnd, ThePilotEscapesAndItsScriptIsTheRecordedOne) {
  const EscapeCase c = GetParam();
  LaunchFor(c);
  EscapePilot pilot(GetScene(), [this](int n) { Frames(n, EscapePilot::kDt); });
  Escape(pilot, c.wait);
  ExpectEscaped();
  const std::string path = std::string("tests/fixtures/game/run/") + c.script;
  if (std::getenv("NL_RECORD_ESCAPE")) {
    std::ofstream(path, std::ios::binary) << pilot.Script();
  } else {
    EXPECT_EQ(pilot.Script(), ReadFile(path)) << "the run no longer plays as recorded in " << path;
  }
}

TEST_P(EscapeEndToEnd, TheRecordedScriptAloneEscapes) {
  const EscapeCase c = GetParam();
  LaunchFor(c);
  ReplayScript(std::string("tests/fixtures/game/run/") + c.script);
  ExpectEscaped();
}

INSTANTIATE_TEST_SUITE_P(House, EscapeEndToEnd,
                         ::testing::Values(EscapeCase{0, 1, 0, "escape_difficulty0.txt"}));

}  // namespace
}  // namespace nl::test
