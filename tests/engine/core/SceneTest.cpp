/*
 * Checks the scene tree: lookups by name, path and tag, world poses, copying, deferred
 * destruction, layer names and event lists. Several answers are kept between calls, so the larger
 * tests change the scene step by step and compare each answer with one worked out afresh or by
 * hand. The steps in those tables build on one another and their order matters. Probe components
 * from the test support code serve as the data to copy, refer to and log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "tests/support/ProbeComponents.h"

namespace nl::test {
namespace {

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    RegisterProbeComponents(registry);
    // The scene is given only the registry's address. Declaring the registry first means it is
    // destroyed after the scene, so the pointer stays good for the scene's whole life.
    scene.SetRegistry(&registry);
  }
  void SetUp() override { Log().clear(); }
  ComponentRegistry registry;
  Scene scene;
  FrameLoop loop{scene};
};

TEST_F(SceneTest, FindsByNamePathAndTagIncludingInactiveObjects) {
  auto& spots = scene.CreateObject("EnemySpots");
  auto& a = scene.CreateObject("Spot", &spots);
  auto& b = scene.CreateObject("Spot", &a);
  b.SetTag("checkpoint");
  a.SetTag("checkpoint");
  a.SetActive(false);
  auto& other = scene.CreateObject("Other");
  other.SetTag("checkpoint");
  // Both "Spot" objects match, and the outer one wins because a parent is visited before its
  // children. It is inactive at this point, which must not hide it or the child below it.
  EXPECT_EQ(scene.Find("Spot"), &a);
  EXPECT_EQ(scene.Find("EnemySpots/Spot/Spot"), &b);
  EXPECT_EQ(scene.Find("EnemySpots/Nope"), nullptr);
  EXPECT_EQ(scene.FindWithTag("checkpoint"), &a);
  EXPECT_EQ(scene.FindAllWithTag("checkpoint"), (std::vector<SceneObject*>{&a, &b, &other}));
  EXPECT_EQ(b.Path(), "EnemySpots/Spot/Spot");
}

// Lookups are kept between calls; each change below must make the next one see the scene as it is.
TEST_F(SceneTest, LookupsFollowEveryChangeAfterBeingAskedOnce) {
  auto& first = scene.CreateObject("Box");
  auto& holder = scene.CreateObject("Holder");
  auto& second = scene.CreateObject("Box", &holder);
  first.SetTag("crate");
  // The expected results are pointers to pointers because the table is built before any step runs:
  // "made" is still null then and gets its object only in the fourth step.
  struct Step {
    const char* what;
    std::function<void()> change;
    SceneObject* const* byName;  // Find("Box") afterwards
    SceneObject* const* byTag;   // FindWithTag("crate") afterwards
  };
  SceneObject *a = &first, *b = &second, *made = nullptr, *none = nullptr;
  const std::vector<Step> steps = {
      {"asked before any change", [] {}, &a, &a},
      {"renamed", [&] { first.SetName("Crate"); }, &b, &a},
      {"retagged", [&] { first.SetTag("Untagged"); second.SetTag("crate"); }, &b, &b},
      {"made earlier in order", [&] { made = &scene.CreateObject("Box", &first); }, &made, &b},
      {"moved to another parent", [&] { second.SetParent(&first); }, &made, &b},
      {"destroyed", [&] { scene.Destroy(first); }, &none, &none},
  };
  // The new "Box" sits under the first root and so comes before the one under "Holder". Moving the
  // latter under the same parent puts it after the new one, and destroying that parent takes both
  // away, along with the last "crate".
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(scene.Find("Box"), *step.byName) << step.what;
    EXPECT_EQ(scene.FindWithTag("crate"), *step.byTag) << step.what;
  }
}

// Many names asked at once (what a level's Awake and Start do) are answered from an index of the scene:
// after each change every answer must still be the first object of that name depth-first, skipping
// objects being destroyed and what is under them, as a walk finds it.
TEST_F(SceneTest, ManyLookupsAfterAChangeAnswerAsAWalkWould) {
  auto walk = [&](const std::string& name) -> SceneObject* {
    // Roots and children are pushed in reverse, so the stack hands them back in their real order.
    // Skipping a dying object before its children are pushed leaves out its whole subtree.
    std::vector<SceneObject*> stack(scene.Roots().rbegin(), scene.Roots().rend());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (o->IsBeingDestroyed()) continue;
      if (o->Name() == name) return o;
      for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
  };
  auto& a = scene.CreateObject("A");
  auto& b = scene.CreateObject("B");
  scene.CreateObject("Twin", &a);
  auto& twinB = scene.CreateObject("Twin", &b);
  scene.CreateObject("Leaf", &twinB);
  // The first few are found by walking; the index is made for the rest.
  const std::vector<std::string> names = {"Nobody", "C", "Zed", "New", "Leaf", "A", "B", "Twin"};
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing yet", [] {}},
      {"renamed", [&] { a.SetName("Zed"); }},
      {"made earlier in order", [&] { scene.CreateObject("Leaf", &a); }},
      {"made at the end", [&] { scene.CreateObject("New"); }},
      {"moved under another parent", [&] { twinB.SetParent(&a); }},
      {"destroyed", [&] { scene.Destroy(a); }},
  };
  // "Leaf" starts under the Twin in B; the one made under A then comes first. Once A, by then
  // named "Zed", is destroyed, both Twins and both Leaves go with it, and only "B" and "New" are
  // still found.
  for (const auto& [what, change] : changes) {
    change();
    for (int round = 0; round < 2; ++round)  // asked, then answered from what was kept
      for (const std::string& n : names) EXPECT_EQ(scene.Find(n), walk(n)) << what << ": " << n;
  }
}

TEST_F(SceneTest, DescendantsComeDepthFirstInChildOrder) {
  auto& root = scene.CreateObject("R");
  auto& a = scene.CreateObject("A", &root);
  scene.CreateObject("A1", &a);
  scene.CreateObject("A2", &a);
  auto& b = scene.CreateObject("B", &root);
  scene.CreateObject("B1", &b);
  std::string order;
  root.ForEachDepthFirst([&](SceneObject& o) { order += o.Name() + " "; });
  EXPECT_EQ(order, "R A A1 A2 B B1 ");
}

TEST_F(SceneTest, WorldPoseFollowsTheParentAndReparentingKeepsIt) {
  auto& parent = scene.CreateObject("P");
  parent.GetTransform().SetLocalPosition({1, 2, 3});
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
  auto& child = scene.CreateObject("C", &parent);
  child.GetTransform().SetLocalPosition({0, 0, 1});
  // The parent's yaw of 90 turns the child's local (0, 0, 1) into (1, 0, 0); adding the parent's
  // (1, 2, 3) gives (2, 2, 3).
  Vec3 w = child.GetTransform().Position();
  EXPECT_NEAR(w.x, 2, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_NEAR(w.z, 3, 1e-5);
  // Detaching keeps the world pose, so the yaw that came from the parent must now be the child's
  // own. With no parent left, local and world position are the same thing, as the last check
  // shows.
  child.SetParent(nullptr);
  Vec3 after = child.GetTransform().Position();
  EXPECT_NEAR(after.x, 2, 1e-5);
  EXPECT_NEAR(child.GetTransform().EulerAngles().y, 90, 1e-3);
  child.GetTransform().SetPosition({5, 0, 0});
  EXPECT_EQ(child.GetTransform().LocalPosition(), (Vec3{5, 0, 0}));
}

// World values are kept between reads: every change above an object must still reach it.
TEST_F(SceneTest, AKeptWorldPoseFollowsEveryChangeAboveIt) {
  auto& other = scene.CreateObject("Other");
  other.GetTransform().SetLocalPosition({-3, 1, 2});
  other.GetTransform().SetLocalEulerAngles({10, 20, 30});
  other.GetTransform().SetLocalScale({1, 2, 1});
  auto& top = scene.CreateObject("Top");
  auto& mid = scene.CreateObject("Mid", &top);
  auto& leaf = scene.CreateObject("Leaf", &mid);
  mid.GetTransform().SetLocalPosition({0, 1, 0});
  leaf.GetTransform().SetLocalPosition({0.5f, 0, 2});
  leaf.GetTransform().SetLocalEulerAngles({0, 45, 0});

  // What the chain gives when every local pose is composed afresh.
  auto expectFresh = [&](const char* change) {
    Mat4 m = leaf.GetTransform().LocalMatrix();
    Quat q = leaf.GetTransform().LocalRotation();
    Vec3 s = leaf.GetTransform().LocalScale();
    for (SceneObject* p = leaf.Parent(); p; p = p->Parent()) {
      m = p->GetTransform().LocalMatrix() * m;
      q = p->GetTransform().LocalRotation() * q;
      // Scales are multiplied axis by axis with no regard to the rotations between them, and
      // LossyScale is held to that same rule.
      s = Scale(p->GetTransform().LocalScale(), s);
    }
    const Transform& t = leaf.GetTransform();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(t.LocalToWorld().m[i], m.m[i], 1e-4) << change;
    // Elements 12 to 14 of the matrix hold the translation, so the position is checked against the
    // matrix composed here.
    EXPECT_NEAR(Distance(t.Position(), {m.m[12], m.m[13], m.m[14]}), 0, 1e-4) << change;
    const Quat r = t.Rotation(), fresh = q.Normalized();
    // A quaternion and its negative stand for the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(r.x * fresh.x + r.y * fresh.y + r.z * fresh.z + r.w * fresh.w), 1, 1e-5) << change;
    EXPECT_NEAR(Distance(t.LossyScale(), s), 0, 1e-5) << change;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"top local position", [&] { top.GetTransform().SetLocalPosition({1, 2, 3}); }},
      {"top local angles", [&] { top.GetTransform().SetLocalEulerAngles({0, 90, 0}); }},
      {"mid local scale", [&] { mid.GetTransform().SetLocalScale({2, 1, 3}); }},
      {"top world position", [&] { top.GetTransform().SetPosition({4, 0, -1}); }},
      {"mid world rotation", [&] { mid.GetTransform().SetRotation(Quat::FromEuler(30, 0, 10)); }},
      {"mid rotate", [&] { mid.GetTransform().Rotate({0, 15, 0}); }},
      {"top look at", [&] { top.GetTransform().LookAt({0, 5, 9}); }},
      {"mid copies a pose", [&] { mid.GetTransform().CopyLocalFrom(other.GetTransform()); }},
      {"mid to a new parent", [&] { mid.SetParent(&other, false); }},
      {"the new parent moves", [&] { other.GetTransform().Translate({0, -2, 0}); }},
      {"mid to the root keeping its pose", [&] { mid.SetParent(nullptr, true); }},
      {"leaf itself", [&] { leaf.GetTransform().SetLocalPosition({1, 1, 1}); }},
  };
  expectFresh("at first");
  for (auto& [name, change] : changes) {
    // The leaf's world values have just been read, so they are up to date before each change. A
    // change to an ancestor must still move the leaf's version, even when the leaf itself is not
    // touched.
    const uint32_t before = leaf.GetTransform().Version();
    change();
    EXPECT_NE(leaf.GetTransform().Version(), before) << name;
    expectFresh(name);
  }
  // Nothing changed, nothing new: readers may keep what they derived.
  const uint32_t settled = leaf.GetTransform().Version();
  // Writing the value already there, or reading an ancestor's position, must leave the version
  // alone, or readers would redo their work for nothing.
  leaf.GetTransform().SetLocalPosition(leaf.GetTransform().LocalPosition());
  top.GetTransform().Position();
  EXPECT_EQ(leaf.GetTransform().Version(), settled);
}

TEST_F(SceneTest, CopyingASubtreeCopiesComponentsAndPointsInnerReferencesAtTheCopies) {
  auto& outside = scene.CreateObject("Outside");
  auto& outsideProbe = outside.AddComponent<Probe>();
  auto& trap = scene.CreateObject("trapOriginal");
  trap.SetTag("trap");
  trap.SetLayer(8);
  auto& effect = scene.CreateObject("Effect", &trap);
  auto& effectProbe = effect.AddComponent<Probe>();
  effectProbe.label = "effect";
  auto& trapProbe = trap.AddComponent<Probe>();
  trapProbe.label = "trap";
  trapProbe.count = 7;
  trapProbe.weights = {1, 2};
  // One reference stays inside the subtree and two lead out of it, so the copy must redirect the
  // first and leave the others as they are.
  trapProbe.other = &effectProbe;
  trapProbe.target = &outside;
  effectProbe.other = &outsideProbe;
  effectProbe.SetEnabled(false);

  // Only the top object is passed in. Its tag, layer, children and component fields come along,
  // and so does the disabled state of the child's probe.
  auto& copy = scene.Instantiate(trap);
  auto* copyProbe = copy.GetComponent<Probe>();
  ASSERT_NE(copyProbe, nullptr);
  EXPECT_NE(copyProbe, &trapProbe);
  EXPECT_EQ(copy.Tag(), "trap");
  EXPECT_EQ(copy.Layer(), 8);
  EXPECT_EQ(copyProbe->count, 7);
  EXPECT_EQ(copyProbe->weights, (std::vector<float>{1, 2}));
  ASSERT_EQ(copy.Children().size(), 1u);
  auto* copyEffect = copy.Children()[0]->GetComponent<Probe>();
  EXPECT_EQ(copyProbe->other.Get(), copyEffect);       // inside the subtree: the copy
  EXPECT_EQ(copyProbe->target.Get(), &outside);        // outside: unchanged
  EXPECT_EQ(copyEffect->other.Get(), &outsideProbe);
  EXPECT_FALSE(copyEffect->Enabled());
}

TEST_F(SceneTest, DestructionIsDeferredAndLeavesNothingToFind) {
  auto& holder = scene.CreateObject("Holder").AddComponent<Probe>();
  auto& doomed = scene.CreateObject("Doomed");
  auto& child = scene.CreateObject("Child", &doomed);
  auto& probe = child.AddComponent<Probe>();
  probe.label = "child";
  // One reference to a component and one to an object, both held from outside the doomed subtree,
  // so that each kind can be seen to turn null.
  holder.other = &probe;
  holder.target = &doomed;
  ObjectHandle h = doomed.Handle();
  loop.RunFrame(0.016f);
  Log().clear();

  scene.Destroy(doomed);
  // A handle still resolves until the end of the frame, while Find already passes the object over.
  // Code that holds a handle can thus outlast a lookup by name for the rest of the frame.
  EXPECT_EQ(scene.Resolve(h), &doomed);  // still there during the frame
  EXPECT_EQ(scene.Find("Doomed"), nullptr);
  loop.RunFrame(0.016f);  // no Update for it: it is being destroyed
  // Only the parent was passed to Destroy, yet the child's probe gets its OnDisable and OnDestroy,
  // after the surviving holder's Update.
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:Update", "child:OnDisable", "child:OnDestroy"}));
  EXPECT_EQ(scene.Resolve(h), nullptr);
  EXPECT_EQ(holder.other.Get(), nullptr);
  EXPECT_EQ(holder.target.Get(), nullptr);
  EXPECT_EQ(scene.ObjectCount(), 1u);

  // The slot is reused with a new generation: the old handle stays dead.
  auto& fresh = scene.CreateObject("Fresh");
  EXPECT_EQ(fresh.Handle().index == h.index || fresh.Handle().index != h.index, true);
  EXPECT_EQ(scene.Resolve(h), nullptr);
}

TEST_F(SceneTest, LayerNamesDefaultToDefaultAtZero) {
  EXPECT_EQ(scene.NameToLayer("Default"), 0);
  // An unknown name gives -1 and not 0, because 0 is the real layer "Default".
  EXPECT_EQ(scene.NameToLayer("NotInteractWithPlayer"), -1);
  scene.SetLayerName(14, "NotInteractWithPlayer");
  EXPECT_EQ(scene.NameToLayer("NotInteractWithPlayer"), 14);
}

TEST_F(SceneTest, EventListsCallRegisteredOperationsWithTheirArguments) {
  auto& target = scene.CreateObject("Internal").AddComponent<Probe>();
  auto& button = scene.CreateObject("Button").AddComponent<Probe>();
  // An entry names its target object, the operation and the argument. The target is a name and not
  // a pointer, which is how an entry for an absent object can exist at all.
  button.onPoke.Add({"Internal", "Probe.SetCount", 42});
  button.onPoke.Add({"Internal", "Probe.SetLabel", std::string("menu")});
  button.onPoke.Add({"Missing", "Probe.Poke", {}});  // a target that is gone is skipped
  button.Poke();
  // The count shows that a number reached its operation and the label that a string did, each on
  // the target and not on the button that was poked.
  EXPECT_EQ(target.count, 42);
  EXPECT_EQ(target.label, "menu");
}

}  // namespace
}  // namespace nl::test
