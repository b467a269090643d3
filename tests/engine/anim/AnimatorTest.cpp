/*
 * Tests the animation state machine from level text to moving transforms. The fixture registers
 * the components and installs animation on a scene; a test then loads objects whose controller is
 * written in JSON, sets triggers or bools, runs frames of fixed length and reads the state name,
 * the transforms and the calls that Hinge recorded. Nothing moves between frames, so a change
 * shows after a frame has run, except where a test checks that a call such as Rebind acts at once.
 * Track sampling is tested at the end without a scene, and one controller is built from code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/level/LevelLoader.h"

namespace nl::test {
namespace {

// The step for Run and most single frames. Tolerances below are often chosen against it: a door
// turning 90 degrees a second moves 1.5 degrees in one step.
constexpr float kFrame = 1.0f / 60.0f;

// Stands in for the game's door: records when its animation calls it, and can halt the animation
// the way a door does at the end of its opening.
class Hinge : public ComponentOf<Hinge> {
 public:
  // Called by the Open clip's event at 1 s, while the animator is in the middle of its own update.
  // Disabling it there must stop the machine on the spot, before the onEnd transition to Closing
  // is taken.
  void Opened() {
    calls.push_back("Opened@" + std::to_string(GetScene().GetClock().Now()));
    GetComponent().SetEnabled(false);
  }
  void Closed() { calls.push_back("Closed"); }
  void Mark(const std::string& what) { calls.push_back(what); }
  // The same halt as Opened but with no entry in `calls`, for tests that look only at the pose.
  void Hold() { GetComponent().SetEnabled(false); }
  // Finds the animator on the same object at the time of the call, so the order of the two
  // components in the level does not matter. The result is dereferenced unchecked: Opened and Hold
  // need an Animator beside the Hinge.
  Animator& GetComponent() { return *Object().GetComponent<Animator>(); }
  std::vector<std::string> calls;
};

// A door: closed until "OpenDoor", swings 90 degrees in 1 s and halts open (the hinge disables the
// animator); enabled again it swings back in 0.5 s and waits closed for the next "OpenDoor".
const char* kDoor = R"({
  "parameters": {"OpenDoor": "trigger"},
  "clips": {
    "Open": {"tracks": [{"target": "Leaf", "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}],
             "events": [{"time": 1, "call": "Hinge.Opened"}]},
    "Close": {"tracks": [{"target": "Leaf", "rotation": [[0, 0, 90, 0], [0.5, 0, 0, 0]]}],
              "events": [{"time": 0.5, "call": "Hinge.Closed"}]}
  },
  "states": [
    {"name": "Closed", "transitions": [{"to": "Opening", "trigger": "OpenDoor"}]},
    {"name": "Opening", "clip": "Open", "transitions": [{"to": "Closing", "onEnd": true}]},
    {"name": "Closing", "clip": "Close", "transitions": [{"to": "Closed", "onEnd": true}]}
  ]
})";

// Gives each test a fresh registry, scene and frame loop, so no object, trigger or recorded call
// carries over from one test to another.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    RegisterAnimComponents(registry);
    // Events name their target as "Hinge.Opened", so the strings here must match the ones in the
    // controllers. Mark takes a string, which makes "arg" compulsory for an event that calls it.
    registry.Register<Hinge>("Hinge", [](ClassBuilder<Hinge>& b) {
      b.Operation("Opened", &Hinge::Opened)
          .Operation("Closed", &Hinge::Closed)
          .Operation("Mark", &Hinge::Mark)
          .Operation("Hold", &Hinge::Hold);
    });
    scene.SetRegistry(&registry);
    // The options carry the test data directory, for controllers that a level gives by name, such
    // as "drawer_pull", instead of writing them inline.
    InstallAnimation(scene, AnimationOptions{NL_ANIM_TEST_DATA});
  }

  // Loads `objects` (the "objects" array of a level) and fails the test on an error.
  void Load(const std::string& objects) {
    // ASSERT_FALSE returns from the function it stands in, which must be void. Tests that expect
    // an error therefore go through TryLoad, which hands the message back.
    LevelLoader loader(scene, registry);
    auto err = loader.LoadText("{\"objects\": " + objects + "}", "level.json", ".");
    ASSERT_FALSE(err) << *err;
  }
  // Gives the loader's error message, or an empty optional when the level loaded.
  std::optional<std::string> TryLoad(const std::string& objects) {
    LevelLoader loader(scene, registry);
    return loader.LoadText("{\"objects\": " + objects + "}", "level.json", ".");
  }
  void LoadDoor() {
    // The Hinge sits on the door and the clips turn its child "Leaf", so the track target is a
    // path below the animated object while the event calls a component on the object itself.
    Load(std::string(R"([{"name": "Door", "components": {"Animator": {"controller": )") + kDoor +
         R"(}, "Hinge": {}}, "children": [{"name": "Leaf"}]}])");
  }
  // Runs the nearest whole number of frames: 0.25 s is 15 frames. Adding 0.5 before the cast
  // rounds instead of cutting, so a quotient such as 29.9999 still gives 30.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) loop.RunFrame(kFrame);
  }
  // Brings the yaw into -180 to 180, so a closed leaf that reads 359.999 through rounding counts
  // as -0.001 and passes a check for nearly 0.
  float LeafYaw() {
    float y = scene.Find("Door/Leaf")->GetTransform().LocalEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
  // Both lookups are dereferenced unchecked, so the object must be loaded and carry the component
  // before a test asks for it.
  Animator& Anim(const std::string& name = "Door") { return *scene.Find(name)->GetComponent<Animator>(); }
  Hinge& HingeOf(const std::string& name = "Door") { return *scene.Find(name)->GetComponent<Hinge>(); }

  // Declared first so that it is destroyed last: the scene holds a pointer to it, and the loop
  // below holds the scene.
  ComponentRegistry registry;
  Scene scene;
  FrameLoop loop{scene};
};

// Follows one door through its whole cycle: waiting, opening, halted by the hinge, closing,
// waiting again.
TEST_F(AnimatorTest, ADoorOpensHaltsHoldingItsPoseAndClosesWhenEnabledAgain) {
  LoadDoor();
  // Half a second without a trigger: the machine must stay in Closed, a state that has no clip.
  Run(0.5f);
  EXPECT_EQ(Anim().CurrentState(), "Closed");
  EXPECT_NEAR(LeafYaw(), 0, 1e-3f);

  Anim().SetTrigger("OpenDoor");
  Run(0.5f);
  EXPECT_EQ(Anim().CurrentState(), "Opening");
  // Halfway through the 1 s swing. A frame lost before the transition would give 43.5 degrees,
  // outside the tolerance of 1.
  EXPECT_NEAR(LeafYaw(), 45, 1.0f);
  // Makes 1.1 s in all, past the event at 1 s. The extra tenth would already swing the leaf back
  // if the halt did not hold.
  Run(0.6f);
  ASSERT_EQ(HingeOf().calls.size(), 1u);
  EXPECT_FALSE(Anim().Enabled()) << "the hinge halted the animation";
  // The tolerance is far below one frame's 1.5 degrees, so the pose must be that of the event's
  // time and not of the frame's end.
  EXPECT_NEAR(LeafYaw(), 90, 1e-3f) << "halted exactly at the event's pose";

  Run(3);
  EXPECT_NEAR(LeafYaw(), 90, 1e-3f) << "the pose holds while disabled";
  EXPECT_EQ(HingeOf().calls.size(), 1u);

  // The Open clip is already at its end, so playing on takes the onEnd transition to Closing
  // without a new trigger.
  Anim().SetEnabled(true);
  Run(0.25f);
  EXPECT_EQ(Anim().CurrentState(), "Closing");
  // Closing turns 180 degrees a second, 3 a frame, so 0.25 s brings the leaf to 45 and a tolerance
  // of 2 is less than one frame.
  EXPECT_NEAR(LeafYaw(), 45, 2.0f);
  Run(0.5f);
  EXPECT_EQ(HingeOf().calls.back(), "Closed");
  // The first trigger was used up by the opening, so the door waits here and does not open again.
  EXPECT_EQ(Anim().CurrentState(), "Closed");
  EXPECT_NEAR(LeafYaw(), 0, 1e-3f);
}

// Every door of a prefab writes the same controller: equal ones share one graph and its JSON, and each
// door still plays on its own; a different one is not taken for it, and a dump writes each back.
TEST_F(AnimatorTest, EqualInlineControllersShareOneGraphAndStillPlayApart) {
  // The text replaced is the last key of Open, the first match in the string; it is 13 characters
  // long, the count passed to replace. Close still starts from 90 degrees, so the controllers
  // differ in this one key.
  std::string other = kDoor;
  other.replace(other.find("[1, 0, 90, 0]"), 13, "[1, 0, 60, 0]");
  auto door = [](const char* name, const std::string& controller) {
    return std::string(R"({"name": ")") + name + R"(", "components": {"Animator": {"controller": )" + controller +
           R"(}, "Hinge": {}}, "children": [{"name": "Leaf"}]})";
  };
  Load("[" + door("A", kDoor) + "," + door("B", kDoor) + "," + door("C", other) + "]");
  std::vector<Animator*> anims;
  // The checks below index this list as A, B, C, and so rely on the roots coming in the order the
  // level lists them.
  for (SceneObject* o : scene.Roots()) anims.push_back(o->GetComponent<Animator>());
  ASSERT_EQ(anims.size(), 3u);
  EXPECT_EQ(anims[0]->controller.graph, anims[1]->controller.graph);
  EXPECT_EQ(anims[0]->controller.inlineJson, anims[1]->controller.inlineJson);
  EXPECT_NE(anims[0]->controller.graph, anims[2]->controller.graph);
  // Both sides are parsed JSON, so the line breaks and spacing of the raw string do not count in
  // the comparison.
  EXPECT_EQ(FieldTraits<ControllerRef>::Write(anims[0]->controller), Json::parse(kDoor));
  EXPECT_EQ(FieldTraits<ControllerRef>::Write(anims[2]->controller), Json::parse(other));

  // Triggers and the current state belong to the animator, not to the shared graph: A opens and B
  // must not notice.
  anims[0]->SetTrigger("OpenDoor");
  Run(0.5f);
  EXPECT_EQ(anims[0]->CurrentState(), "Opening");
  EXPECT_EQ(anims[1]->CurrentState(), "Closed");
}

// Lets a 1 s loop with events at 0 and 0.5 s run for 2.67 s. It enters three passes and gets
// beyond the half of the third, which makes six calls.
TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeAndOncePerPassOfALoop) {
  Load(R"([{"name": "Clock", "components": {"Hinge": {}, "Animator": {"controller": {
      "clips": {"Tick": {"loop": true, "length": 1,
                         "events": [{"time": 0, "call": "Hinge.Mark", "arg": "start"},
                                    {"time": 0.5, "call": "Hinge.Mark", "arg": "half"}]}},
      "states": [{"name": "Ticking", "clip": "Tick"}]}}}}])");
  Hinge& h = HingeOf("Clock");
  std::vector<std::pair<float, std::string>> seen;
  for (int i = 0; i < 160; ++i) {  // 2.67 s
    // Whatever was added to `calls` during the frame is paired with the state time at the frame's
    // end, which shows how late a call came.
    size_t before = h.calls.size();
    loop.RunFrame(kFrame);
    for (size_t k = before; k < h.calls.size(); ++k) seen.emplace_back(Anim("Clock").StateTime(), h.calls[k]);
  }
  std::vector<std::string> order;
  for (auto& [t, what] : seen) order.push_back(what);
  EXPECT_EQ(order, (std::vector<std::string>{"start", "half", "start", "half", "start", "half"}));
  // Each fires in the frame that reaches its time, not a frame later.
  EXPECT_LT(seen[1].first, 0.5f + kFrame);
  // seen[1] is the first "half". Together the two bounds allow one frame: at 0.5 s or later, but
  // before 0.5 s plus a step.
  EXPECT_GE(seen[1].first, 0.5f);
}

// The clip moves z from 0 to 1 in 1 s, so z can be read as the seconds played. The track has no
// target and moves the Drawer itself.
TEST_F(AnimatorTest, DisabledMidClipItHoldsAndThenPlaysOnFromThePlaceItStopped) {
  Load(R"([{"name": "Drawer", "components": {"Animator": {"controller": {
      "clips": {"Slide": {"tracks": [{"position": [[0, 0, 0, 0], [1, 0, 0, 1]]}]}},
      "states": [{"name": "Slide", "clip": "Slide"}]}}}}])");
  auto z = [&] { return scene.Find("Drawer")->GetTransform().LocalPosition().z; };
  Run(0.3f);
  float held = z();
  EXPECT_NEAR(held, 0.3f, 0.02f);
  Anim("Drawer").SetEnabled(false);
  Run(1);
  // Compared with the exact value held, not the clip's: 60 frames while disabled must not add even
  // a rounding error.
  EXPECT_FLOAT_EQ(z(), held);
  Anim("Drawer").SetEnabled(true);
  Run(0.2f);
  EXPECT_NEAR(z(), held + 0.2f, 0.02f);
  scene.Find("Drawer")->SetActive(false);  // an inactive object holds too
  Run(0.5f);
  // No frame runs between this and the check, so it shows that waking the object does not itself
  // reset the pose.
  scene.Find("Drawer")->SetActive(true);
  EXPECT_NEAR(z(), held + 0.2f, 0.02f);
}

// Walks one machine through its kinds of conditions: a bool, a trigger and the end of a clip.
// Capture lasts 2 s, longer than the test stays in it, so leaving it is the work of the bool and
// not of its end.
TEST_F(AnimatorTest, TriggersAndBoolsChooseTransitions) {
  Load(R"([{"name": "Cam", "components": {"Animator": {"controller": {
      "parameters": {"EndAnim": "bool", "Shake": "trigger", "Lit": true},
      "clips": {"Capture": {"length": 2}, "Jolt": {"length": 0.1}},
      "states": [
        {"name": "Idle", "transitions": [{"to": "Capture", "bools": {"EndAnim": true}},
                                         {"to": "Jolt", "trigger": "Shake"},
                                         {"to": "Dark", "bools": {"Lit": false}}]},
        {"name": "Capture", "clip": "Capture", "transitions": [{"to": "Idle", "bools": {"EndAnim": false}}]},
        {"name": "Jolt", "clip": "Jolt", "transitions": [{"to": "Idle", "onEnd": true}]},
        {"name": "Dark"}]}}}}])");
  Animator& a = Anim("Cam");
  EXPECT_TRUE(a.GetBool("Lit")) << "bools start at their declared value";

  a.SetBool("EndAnim", true);
  EXPECT_TRUE(a.GetBool("EndAnim"));
  Run(0.1f);
  EXPECT_EQ(a.CurrentState(), "Capture");
  a.SetTrigger("Shake");  // Capture has no use for it: dropped, not kept for later
  Run(0.1f);
  EXPECT_FALSE(a.GetTrigger("Shake"));
  // Idle offers a transition on "Shake", so if the trigger set during Capture had been kept, the
  // machine would go on to Jolt instead of resting in Idle.
  a.SetBool("EndAnim", false);
  Run(0.1f);
  EXPECT_EQ(a.CurrentState(), "Idle");

  a.SetTrigger("Shake");
  loop.RunFrame(kFrame);
  EXPECT_EQ(a.CurrentState(), "Jolt");
  EXPECT_FALSE(a.GetTrigger("Shake")) << "taken by the transition";
  // Twice the length of Jolt, enough to end it and to enter it again if the trigger were still
  // set.
  Run(0.2f);
  EXPECT_EQ(a.CurrentState(), "Idle") << "back at the clip's end, not shaken twice";

  // A disabled animator runs no transitions, so nothing takes or drops the trigger; the first
  // frame after enabling uses it.
  a.SetEnabled(false);
  a.SetTrigger("Shake");
  Run(0.5f);
  EXPECT_TRUE(a.GetTrigger("Shake")) << "a disabled machine keeps the trigger";
  a.SetEnabled(true);
  loop.RunFrame(kFrame);
  EXPECT_EQ(a.CurrentState(), "Jolt");

  // A name the controller does not declare is let pass without an error, in contrast to the
  // loader, which rejects unknown names in a level.
  a.SetTrigger("NoSuchTrigger");
  a.SetBool("Shake", true);  // not a bool: ignored
  EXPECT_FALSE(a.GetBool("Shake"));
  // Lets the Jolt started above run out. The transition on "Lit" leaves from Idle, so the machine
  // has to be back there first.
  Run(0.2f);
  a.SetBool("Lit", false);
  loop.RunFrame(kFrame);
  EXPECT_EQ(a.CurrentState(), "Dark");
}

// Position, rotation and scale are all animated and then halted at 0.8 s by the event, so that
// Rebind has a changed value to undo in each.
TEST_F(AnimatorTest, RebindPutsTheDefaultPoseStateAndParametersBack) {
  Load(R"([{"name": "MainCamera", "position": [0, 1.6, 0], "rotation": [0, 30, 0], "components": {
      "Hinge": {},
      "Animator": {"controller": {
        "parameters": {"EndAnim": "bool"},
        "clips": {"Capture": {"tracks": [{"position": [[0, 0, 1.6, 0], [1, 0, 0.3, 0]],
                                          "rotation": [[0, 0, 30, 0], [1, -70, 30, 0]], "scale": [[0, 1, 1, 1], [1, 2, 2, 2]]}],
                              "events": [{"time": 0.8, "call": "Hinge.Hold"}]}},
        "states": [{"name": "Idle", "transitions": [{"to": "Capture", "bools": {"EndAnim": true}}]},
                   {"name": "Capture", "clip": "Capture"}]}}}}])");
  Transform& t = scene.Find("MainCamera")->GetTransform();
  Animator& a = Anim("MainCamera");
  a.SetBool("EndAnim", true);
  Run(1.5f);
  EXPECT_FALSE(a.Enabled()) << "held by its event";
  // The track falls 1.3 in 1 s, so at the event y is 1.6 - 1.3 * 0.8 = 0.56, although the run went
  // on to 1.5 s.
  EXPECT_NEAR(t.LocalPosition().y, 1.6f - 1.3f * 0.8f, 1e-3f);

  a.SetBool("EndAnim", false);
  // The animator is still disabled here and no frame follows before the checks: Rebind itself must
  // write the pose and set the state.
  a.Rebind();
  EXPECT_EQ(a.CurrentState(), "Idle");
  EXPECT_NEAR(t.LocalPosition().y, 1.6f, 1e-5f);
  // Measured as the angle between the two rotations, as different Euler angles can stand for the
  // same one.
  EXPECT_NEAR(Quat::Angle(t.LocalRotation(), Quat::FromEuler(0, 30, 0)), 0, 0.05f);
  EXPECT_EQ(t.LocalScale(), (Vec3{1, 1, 1}));
  Run(1);
  EXPECT_NEAR(t.LocalPosition().y, 1.6f, 1e-5f) << "still disabled: it stays at the default pose";

  // Set again just before the call, because the bool was already false at the first Rebind and
  // proved nothing about parameters.
  a.SetBool("EndAnim", true);
  a.Rebind();
  EXPECT_FALSE(a.GetBool("EndAnim")) << "parameters go back to their defaults";
}

// Checks that relative keys add to the rest pose, and that a copy drives its own Box and not the
// original's.
TEST_F(AnimatorTest, RelativeTracksMoveEachCopyFromItsOwnRestPose) {
  Load(R"([{"name": "Drawer1", "position": [2, 0, 5], "rotation": [0, 90, 0], "components": {"Animator": {"controller": "drawer_pull"}},
            "children": [{"name": "Box", "position": [0, 0.4, 0]}]}])");
  SceneObject& copy = scene.Instantiate(*scene.Find("Drawer1"));
  copy.SetName("Drawer2");
  // These moves come after the copy awoke and took its rest pose, so for the copy's Box the test
  // checks z, which they leave at 0, and makes no claim about y.
  copy.GetTransform().SetLocalPosition({-1, 0, 0});
  copy.FindChild("Box")->GetTransform().SetLocalPosition({0, 0.8f, 0});
  Anim("Drawer1").SetTrigger("Pull");
  copy.GetComponent<Animator>()->SetTrigger("Pull");
  Run(1);
  // The copy bound its own child when it awoke, at the pose it had then.
  EXPECT_NEAR(scene.Find("Drawer1/Box")->GetTransform().LocalPosition().z, 0.35f, 1e-4f);
  // The Box keeps its own height of 0.4 while it slides along z.
  EXPECT_NEAR(scene.Find("Drawer1/Box")->GetTransform().LocalPosition().y, 0.4f, 1e-4f);
  EXPECT_NEAR(copy.FindChild("Box")->GetTransform().LocalPosition().z, 0.35f, 1e-4f);
  float yaw = scene.Find("Drawer1")->GetTransform().LocalEulerAngles().y;
  EXPECT_NEAR(yaw, 100, 0.05f) << "10 degrees on top of its own 90";
}

TEST_F(AnimatorTest, AClipEndCarriesTheRestOfTheFrameIntoTheNextState) {
  Load(R"([{"name": "Seq", "components": {"Hinge": {}, "Animator": {"controller": {
      "clips": {"A": {"length": 0.25}, "B": {"length": 1, "events": [{"time": 0, "call": "Hinge.Mark", "arg": "B"}],
                                              "tracks": [{"position": [[0, 0, 0, 0], [1, 1, 0, 0]]}]}},
      "states": [{"name": "A", "clip": "A", "transitions": [{"to": "B", "onEnd": true}]}, {"name": "B", "clip": "B"}]}}}}])");
  // A lasts 0.25 s, so this frame ends inside it and B's event at time 0 must not have fired yet.
  loop.RunFrame(0.2f);
  EXPECT_TRUE(HingeOf("Seq").calls.empty());
  loop.RunFrame(0.2f);  // 0.05 s of A, then 0.15 s of B
  EXPECT_EQ(HingeOf("Seq").calls, std::vector<std::string>{"B"});
  // B moves 1 unit a second, so x equals the time spent in B. Starting B only at the next frame
  // would leave x at 0.
  EXPECT_NEAR(scene.Find("Seq")->GetTransform().LocalPosition().x, 0.15f, 1e-4f);
}

// Each bad level must be refused with a message that gives the file, the JSON path of the mistake,
// what was expected and what was found. For a controller in a file of its own, that file and the
// path inside it follow in brackets.
TEST_F(AnimatorTest, LevelMistakesInControllersNameTheFileAndThePath) {
  struct Case {
    const char* objects;
    const char* message;
  };
  const Case cases[] = {
      {R"([{"name": "D", "components": {"Animator": {"controller": {"states": [{"name": "A", "transitions": [{"to": "B", "onEnd": true}]}]}}}}])",
       "level.json: /objects/0/components/Animator/controller/states/0/transitions/0/to: expected the name of a state, got \"B\" (no such state)"},
      {R"([{"name": "D", "components": {"Animator": {"controller": {"states": [{"name": "A", "transitions": [{"to": "A", "trigger": "Go"}]}]}}}}])",
       "level.json: /objects/0/components/Animator/controller/states/0/transitions/0/trigger: expected the name of a trigger under \"parameters\", got \"Go\""},
      {R"([{"name": "D", "components": {"Animator": {"controller": {"clips": {"C": {"tracks": [{"target": "Leaf", "position": [[0, 0, 0, 0]]}]}}, "states": [{"name": "A", "clip": "C"}]}}}}])",
       "level.json: /objects/0/components/Animator/controller/clips/C/tracks/0/target: expected a path below D, got \"Leaf\" (no such object)"},
      {R"([{"name": "D", "components": {"Animator": {"controller": {"clips": {"C": {"events": [{"time": 0, "call": "Hinge.Opened"}]}}, "states": [{"name": "A", "clip": "C"}]}}}}])",
       "level.json: /objects/0/components/Animator/controller/clips/C/events/0/call: expected an operation of a component on D, got \"Hinge.Opened\" (the object has no Hinge)"},
      {R"([{"name": "D", "components": {"Hinge": {}, "Animator": {"controller": {"clips": {"C": {"events": [{"time": 0, "call": "Hinge.Mark"}]}}, "states": [{"name": "A", "clip": "C"}]}}}}])",
       "level.json: /objects/0/components/Animator/controller/clips/C/events/0: expected a string argument, got no argument"},
      {R"([{"name": "D", "components": {"Animator": {"controller": {"clips": {"C": {"tracks": [{"quaternion": [[0, 0, 0, 1]]}]}}, "states": [{"name": "A"}]}}}}])",
       "level.json: /objects/0/components/Animator/controller/clips/C/tracks/0/quaternion/0: expected a key [time, x, y, z, w], got [0,0,0,1]"},
      {R"([{"name": "D", "components": {"Animator": {"controller": "no_such_controller"}}}])",
       "level.json: /objects/0/components/Animator/controller: expected the name of a controller in assets/anim, got \"no_such_controller\" (no_such_controller.json: cannot open"},
      {R"([{"name": "D", "components": {"Animator": {"controller": "drawer_pull"}}}])",
       "level.json: /objects/0/components/Animator/controller: expected a controller that fits D, got \"drawer_pull\" (drawer_pull.json: /clips/Pull/tracks/0/target: expected a path below D, got \"Box\" (no such object))"},
  };
  for (const Case& c : cases) {
    auto err = TryLoad(c.objects);
    ASSERT_TRUE(err) << c.objects;
    // Looks for the text inside the message, because the case of the missing file leaves out how
    // the message ends.
    EXPECT_NE(err->find(c.message), std::string::npos) << *err;
    // The cases share one scene and the name "D", so an object left by a failed load would also
    // upset the cases after it.
    EXPECT_EQ(scene.Find("D"), nullptr) << "nothing half-loaded";
  }
}

// Samples tracks with keys at 0 and 1 s directly, without an animator. The smooth case follows
// 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10 gives 1.5625.
TEST(AnimTrackTest, KeysInterpolateAsWritten) {
  struct Case {
    AnimChannel channel;
    AnimInterp interp;
    float t;
    float expectedY;  // position y, or yaw in degrees
  };
  const Case cases[] = {
      {AnimChannel::Position, AnimInterp::Linear, 0.5f, 5},
      {AnimChannel::Position, AnimInterp::Smooth, 0.25f, 1.5625f},
      {AnimChannel::Position, AnimInterp::Step, 0.9f, 0},
      {AnimChannel::Position, AnimInterp::Linear, -1, 0},  // before the first key: the first value
      {AnimChannel::Position, AnimInterp::Linear, 7, 10},  // after the last: the last
      {AnimChannel::Euler, AnimInterp::Linear, 0.5f, 135},  // Euler keys turn the long way as written
  };
  for (const Case& c : cases) {
    AnimTrack tr;
    tr.channel = c.channel;
    tr.interp = c.interp;
    tr.times = {0, 1};
    // 270 degrees is more than half a turn, so the long way (135 at the middle) and the short way
    // (315) give different answers.
    float end = c.channel == AnimChannel::Euler ? 270.0f : 10.0f;
    // A key holds four numbers whatever the channel; position and Euler keys use the first three,
    // and the second is the y or yaw under test.
    tr.values = {{0, 0, 0, 0}, {0, end, 0, 0}};
    if (c.channel == AnimChannel::Euler) {
      Vec3 e = tr.SampleQuat(c.t).ToEuler();
      EXPECT_NEAR(e.y, c.expectedY, 0.05f) << c.t;
    } else {
      EXPECT_NEAR(tr.SampleVec3(c.t).y, c.expectedY, 1e-4f) << c.t;
    }
  }
  // Quaternion keys take the shortest way: 0 to 270 degrees of yaw is a quarter turn back.
  AnimTrack q;
  q.channel = AnimChannel::Quaternion;
  q.times = {0, 1};
  Quat a = Quat::Identity(), b = Quat::FromEuler(0, 270, 0);
  q.values = {{a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}};
  // 270 degrees is the same rotation as -90, so halfway lies -45, read back as 315.
  EXPECT_NEAR(q.SampleQuat(0.5f).ToEuler().y, 315, 0.05f);
}

// "Spin" stands first in the list but "default" names "Still", so the start state shows that the
// default wins over the order.
TEST_F(AnimatorTest, AnAnimatorMadeInCodePlaysAControllerMadeInCode) {
  auto ctl = ParseAnimatorController(nlohmann::json::parse(R"({
      "clips": {"Spin": {"loop": true, "tracks": [{"quaternion": [[0, 0, 0, 0, 1], [1, 0, 1, 0, 0]], "interp": "linear"}]}},
      "states": [{"name": "Spin", "clip": "Spin"}, {"name": "Still"}], "default": "Still"})"));
  SceneObject& fan = scene.CreateObject("Fan");
  Animator& a = fan.AddComponent<Animator>();
  a.SetController(ctl);
  EXPECT_EQ(a.CurrentState(), "Still");
  a.Play("Spin", 0.5f);
  // A frame of zero length applies the pose without moving time on. The second key is half a turn
  // about y, so the middle of the 1 s clip is 90 degrees.
  loop.RunFrame(0.0f);
  EXPECT_NEAR(Quat::Angle(fan.GetTransform().LocalRotation(), Quat::FromEuler(0, 90, 0)), 0, 0.1f);
}

}  // namespace
}  // namespace nl::test
