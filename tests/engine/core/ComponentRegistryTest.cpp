// The registry reaches every field and operation through the Component base. This class puts its
// Component part away from the start of the object (a base before it), where a wrong adjustment of the
// member pointer would read or write the wrong bytes, and an operation is overridden in a subclass.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace nl::test {
namespace {

struct Padding {
  virtual ~Padding() = default;
  double before[3] = {1, 2, 3};
};

enum class Mood { Calm, Angry };

class Leaf : public Padding, public ComponentOf<Leaf> {
 public:
  int count = 0;
  float speed = 1.5f;
  std::string label = "leaf";
  Mood mood = Mood::Calm;
  bool flag = false;
  std::string said;
  virtual void Bump() { count += 1; }
  void SetFlag(bool v) { flag = v; }
  void Add(int n) { count += n; }
  void Scale(float f) { speed *= f; }
  void Say(const std::string& s) { said = s; }
};

class LoudLeaf : public Leaf {
 public:
  void Bump() override { count += 10; }  // bound through Leaf's registration: still the override
};

class ComponentRegistryTest : public ::testing::Test {
 protected:
  ComponentRegistryTest() {
    registry.Register<Leaf>("Leaf", [](ClassBuilder<Leaf>& b) {
      b.Field("count", &Leaf::count)
          .Field("speed", &Leaf::speed)
          .Field("label", &Leaf::label)
          .EnumField("mood", &Leaf::mood, {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}})
          .Operation("Bump", &Leaf::Bump)
          .Operation("SetFlag", &Leaf::SetFlag)
          .Operation("Add", &Leaf::Add)
          .Operation("Scale", &Leaf::Scale)
          .Operation("Say", &Leaf::Say);
    });
    info = registry.Find("Leaf");
  }
  const FieldInfo& FieldNamed(const std::string& n) { return *info->FindField(n); }

  ComponentRegistry registry;
  const ClassInfo* info = nullptr;
};

TEST_F(ComponentRegistryTest, FieldsReadAndWriteTheirOwnMembersThroughTheBase) {
  ASSERT_NE(info, nullptr);
  std::unique_ptr<Component> made = info->create();
  Leaf& leaf = dynamic_cast<Leaf&>(*made);
  FieldNamed("count").read(leaf, Json(7));
  FieldNamed("speed").read(leaf, Json(2.25));
  FieldNamed("label").read(leaf, Json("door"));
  FieldNamed("mood").read(leaf, Json("Angry"));
  EXPECT_EQ(leaf.count, 7);
  EXPECT_FLOAT_EQ(leaf.speed, 2.25f);
  EXPECT_EQ(leaf.label, "door");
  EXPECT_EQ(leaf.mood, Mood::Angry);
  EXPECT_EQ(leaf.before[0], 1);  // the bytes before the Component part are untouched
  EXPECT_EQ(leaf.before[2], 3);
  EXPECT_EQ(FieldNamed("count").write(leaf), Json(7));
  EXPECT_EQ(FieldNamed("label").write(leaf), Json("door"));
  EXPECT_EQ(FieldNamed("mood").write(leaf), Json("Angry"));
  EXPECT_THROW(FieldNamed("mood").read(leaf, Json("Sleepy")), FieldError);
  EXPECT_EQ(FieldNamed("mood").typeName, "one of \"Calm\", \"Angry\"");
}

TEST_F(ComponentRegistryTest, OperationsOfEveryArgumentKindCallTheObjectsOwnMethods) {
  LoudLeaf leaf;
  struct Case {
    const char* name;
    ValueKind kind;
    Value argument;
  };
  const Case cases[] = {{"Bump", ValueKind::None, Value{}},   {"SetFlag", ValueKind::Bool, Value{true}},
                        {"Add", ValueKind::Int, Value{5}},    {"Scale", ValueKind::Float, Value{2.0f}},
                        {"Say", ValueKind::String, Value{std::string("boo")}}};
  for (const Case& c : cases) {
    const OperationInfo* op = info->FindOperation(c.name);
    ASSERT_NE(op, nullptr) << c.name;
    EXPECT_EQ(op->argument, c.kind) << c.name;
    op->call(leaf, c.argument);
  }
  EXPECT_EQ(leaf.count, 15);  // the override's 10, then 5
  EXPECT_TRUE(leaf.flag);
  EXPECT_FLOAT_EQ(leaf.speed, 3.0f);
  EXPECT_EQ(leaf.said, "boo");
}

TEST_F(ComponentRegistryTest, KnowsItsClassesAndRefusesATwiceRegisteredName) {
  Scene scene;
  SceneObject& o = scene.CreateObject("O");
  EXPECT_EQ(info->findOn(o), nullptr);
  Leaf& leaf = o.AddComponent<Leaf>();
  EXPECT_EQ(info->findOn(o), &leaf);
  EXPECT_TRUE(info->isInstance(leaf));
  EXPECT_EQ(registry.FindFor(leaf), info);
  EXPECT_THROW(registry.Register<Leaf>("Leaf"), std::logic_error);
  EXPECT_EQ(registry.Find("Leaf")->fields.size(), 4u);  // the first registration stands
}

}  // namespace
}  // namespace nl::test
