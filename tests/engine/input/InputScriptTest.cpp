/*
 * Checks timed input scripts from text to effect. The parse tests feed text to ParseInputScript
 * and look at the error or the sorted entries. The replay tests hand a parsed script to the input
 * layer through Play, then step the fixture's loop and read touches, keys, typed text or probe
 * components after each frame. A script advances only as frames run, so an expectation holds for
 * the frame just run. Errors met during replay collect in the player and do not stop the later
 * commands.
 */
#include <fstream>

#include "engine/input/scripted/InputScript.h"
#include "tests/engine/input/InputFixture.h"
#include "tests/support/ProbeComponents.h"
#include "engine/input/InputModule.h"

namespace nl::test {
namespace {

using P = TouchPhase;

TEST(InputScriptParseTest, MistakesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The whole message is compared, so a change of wording in the parser must be repeated here.
  // Text that is not a usable number is quoted as written ("1e999"), while a number out of range
  // is printed back as a value (4e9 becomes 4e+09).
  const Case cases[] = {
      {"1.0 down 0 200 150\nx down 0 1 2", "s.txt:2: expected a time in seconds from 0 to 320000000, got \"x\""},
      {"# replay\n\n1.0 jump", "s.txt:3: unknown command \"jump\""},
      {"1.0 down 0 200", "s.txt:1: down expects a finger number and x y in pixels"},
      {"1.0 move 0 a 2", "s.txt:1: move expects a finger number and x y in pixels, got \"a\""},
      {"1.0 key space", "s.txt:1: expected a key (back, home, enter, backspace, w, a, s, d, up, down, left, "
                        "right, e, c, ctrl, f3), got \"space\""},
      {"1.0 click", "s.txt:1: click expects the name of a widget"},
      {"-1 tap 1 2", "s.txt:1: expected a time in seconds from 0 to 320000000, got \"-1\""},
      {"2.0", "s.txt:1: expected a command after the time"},
      {"1.0 call Internal", "s.txt:1: call expects an object name and Class.Operation"},
      // Numbers that are not finite, fingers that are not small whole numbers, drags far off any
      // screen: each once made a frame undefined or endless.
      {"1.0 down nan 10 10", "s.txt:1: down expects a finger number and x y in pixels, got \"nan\""},
      {"1.0 tap inf 10", "s.txt:1: tap expects x y in pixels, got \"inf\""},
      {"1e999 tap 1 1", "s.txt:1: expected a time in seconds from 0 to 320000000, got \"1e999\""},
      {"1.0 down 0.5 10 10", "s.txt:1: down expects a finger number from 0 to 9, got 0.5"},
      {"1.0 up 4e9", "s.txt:1: up expects a finger number from 0 to 9, got 4e+09"},
      {"1.0 move 0 1e11 10", "s.txt:1: move expects pixels from -16384 to 16384, got 1e+11"},
      {"1.0 stick 0 -3", "s.txt:1: stick expects x y between -1 and 1, got -3"},
  };
  for (const Case& c : cases) {
    InputScript s;
    auto err = ParseInputScript(c.text, "s.txt", s);
    // Stops before the dereference below if the parser accepted the text, and prints the text that
    // got through.
    ASSERT_TRUE(err) << c.text;
    EXPECT_EQ(*err, c.message);
  }
}

// A # inside a word belongs to the text, as in 19#87 and Button#, while one after a space starts a
// comment. The times 2, 1, 1, 3 come out as 1, 1, 2, 3, and the two entries at 1.0 keep their
// written order.
TEST(InputScriptParseTest, EntriesAreSortedByTimeAndKeepNamesWithSpaces) {
  InputScript s;
  auto err = ParseInputScript("2.0 click Scrollbar VerticalMoreGames  # the bar\n"
                              "1.0 type 19#87\n"
                              "1.0 key Back\n"
                              "3.0 click Button#  # the keypad's enter key\n",
                              "s.txt", s);
  ASSERT_FALSE(err) << *err;
  ASSERT_EQ(s.entries.size(), 4u);
  EXPECT_EQ(s.entries[3].text, "Button#");
  EXPECT_EQ(s.entries[0].text, "19#87");
  EXPECT_EQ(s.entries[1].key, Key::Back);
  EXPECT_EQ(s.entries[2].text, "Scrollbar VerticalMoreGames");
  // The entry moved from first to third place in sorting but still carries its source line, which
  // replay errors quote.
  EXPECT_EQ(s.entries[2].line, 1);
}

class InputScriptReplayTest : public InputFixture {
 protected:
  // A failed assertion here returns only from Play, not from the calling test, which then runs on
  // without a script.
  void Play(const char* text) {
    InputScript s;
    auto err = ParseInputScript(text, "replay.txt", s);
    ASSERT_FALSE(err) << *err;
    // The input layer takes over the player, so the tests reach it afterwards through
    // input.Script().
    input.PlayScript(std::make_unique<InputScriptPlayer>(std::move(s)));
  }
};

TEST_F(InputScriptReplayTest, EventsArriveInTheFrameTheirTimeIsReached) {
  // Frames are 1/60 s: frame n starts at (n - 1) / 60.
  Play("0.1 down 0 200 150\n0.2 move 0 260 150\n0.3 up 0\n0.3 key back\n");
  // Holds a frame number and phase for each frame that has a touch. The finger shows from frame 7
  // to frame 19 without a gap, so entry 6 is frame 7 + 6 = 13.
  std::vector<std::pair<int, P>> seen;
  int backFrame = -1;
  for (int frame = 1; frame <= 25; ++frame) {
    Frame();
    if (input.TouchCount()) seen.push_back({frame, input.Touches()[0].phase});
    if (input.GetKeyDown(Key::Back)) backFrame = frame;
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), (std::pair<int, P>{7, P::Began}));     // 6/60 = 0.1 s
  EXPECT_EQ(seen[6], (std::pair<int, P>{13, P::Moved}));         // 0.2 s
  EXPECT_EQ(seen.back(), (std::pair<int, P>{19, P::Ended}));     // 0.3 s
  EXPECT_EQ(backFrame, 19);
  EXPECT_TRUE(input.Script()->Finished());
}

TEST_F(InputScriptReplayTest, ClicksTapTheCentreOfTheNamedWidgetOrReportWhyNot) {
  // The locator stands in for a user interface: it gives either a position or the reason there is
  // none, and that reason ends up in the script's error.
  input.SetWidgetLocator([](const std::string& name) -> WidgetLocation {
    if (name == "ButtonPlay") return {Vec2{640, 200}, ""};
    return {std::nullopt, "no object named \"" + name + "\""};
  });
  Play("0 click ButtonPlay\n0 click ButtonGone\n");
  Frame();
  // Both clicks are due in this frame, but the one without a widget makes no touch.
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].position, (Vec2{640, 200}));
  EXPECT_EQ(input.Touches()[0].phase, P::Began);
  Frame();
  EXPECT_EQ(input.Touches()[0].phase, P::Ended);
  ASSERT_EQ(input.Script()->Errors().size(), 1u);
  EXPECT_EQ(input.Script()->Errors()[0], "replay.txt:2: click ButtonGone: no object named \"ButtonGone\"");
}

// Text typed while no field has focus is dropped, not saved up: "12" must not turn up once text
// input starts.
TEST_F(InputScriptReplayTest, TypedTextReachesOnlyAFocusedField) {
  Play("0 type 12\n0.05 type 34\n");
  Frame();
  EXPECT_EQ(input.TypedText(), "");
  input.StartTextInput({});
  EXPECT_TRUE(Script().textInput);
  std::string typed;
  // 0.05 s is 3/60, the start of frame 4, and these are frames 2 to 6. Adding up each frame's text
  // also shows that "34" is delivered once, not repeated in later frames.
  for (int i = 0; i < 5; ++i) {
    Frame();
    typed += input.TypedText();
  }
  EXPECT_EQ(typed, "34");
}

TEST_F(InputScriptReplayTest, CallsRunARegisteredOperationOnTheNamedObject) {
  ComponentRegistry registry;
  RegisterProbeComponents(registry);
  scene.SetRegistry(&registry);
  auto& probe = scene.CreateObject("Internal").AddComponent<Probe>();
  Play("0.0 call Internal Probe.SetCount 7\n0.05 call Internal Probe.SetLabel menu\n0.05 call Internal Probe.Poke\n");
  Frame();
  EXPECT_EQ(probe.count, 7);
  // Still the probe's initial label, since the calls at 0.05 s are not due in the first frame.
  EXPECT_EQ(probe.label, "probe");
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(probe.label, "menu");
  EXPECT_EQ(probe.pokes, 1);
  // The registry is a local and dies before the fixture's scene, so the scene must let go of its
  // pointer first.
  scene.SetRegistry(nullptr);
}

// Each of the first four calls fails at a later step than the one before: object, component class,
// operation, argument type. The fifth is valid and must still run, hence one poke.
TEST_F(InputScriptReplayTest, CallsThatCannotRunAreReportedNotIgnored) {
  ComponentRegistry registry;
  RegisterProbeComponents(registry);
  scene.SetRegistry(&registry);
  auto& probe = scene.CreateObject("Internal").AddComponent<Probe>();
  Play("0.0 call Nobody Probe.Poke\n0.0 call Internal Nothing.Poke\n0.0 call Internal Probe.Jump\n"
       "0.0 call Internal Probe.SetCount many\n0.0 call Internal Probe.Poke\n");
  Frame();
  EXPECT_EQ(probe.pokes, 1);
  const std::vector<std::string> want = {
      "replay.txt:1: call Nobody Probe.Poke: no object \"Nobody\"",
      "replay.txt:2: call Internal Nothing.Poke: no component class \"Nothing\"",
      "replay.txt:3: call Internal Probe.Jump: no operation \"Jump\" of Probe",
      "replay.txt:4: call Internal Probe.SetCount: expected an integer argument, got a string argument",
  };
  EXPECT_EQ(input.Script()->Errors(), want);
  scene.SetRegistry(nullptr);
}

TEST_F(InputScriptReplayTest, LoadInputScriptReadsAFileAndNamesItInErrors) {
  EXPECT_EQ(*LoadInputScript(scene, "/nonexistent/s.txt"), "/nonexistent/s.txt: cannot read the input script");
  std::string path = ::testing::TempDir() + "/bad_script.txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // script is loaded.
  std::ofstream(path) << "0.5 hop\n";
  EXPECT_EQ(*LoadInputScript(scene, path), path + ":1: unknown command \"hop\"");
  // Opening the file again empties it, so the bad line is gone.
  std::ofstream(path) << "0 keydown d\n";
  // Without a pad rectangle a movement key makes no finger. This one has its centre at x = 100, so
  // a push to the right lands beyond that.
  input.SetVirtualPadRect({0, 0, 200, 200});
  ASSERT_FALSE(LoadInputScript(scene, path));
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_GT(input.Touches()[0].position.x, 100);
}

}  // namespace
}  // namespace nl::test
