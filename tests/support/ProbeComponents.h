// Small components for engine tests: they record their lifecycle calls in a shared log and carry one
// field of every kind the registry knows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace nl::test {

// The function-local static in an inline function gives every source file that includes this the
// same vector. Entries stay for the life of the process unless a caller clears them, so a test
// comparing the whole log must start from an empty one.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class Probe : public ComponentOf<Probe> {
 public:
  std::string label = "probe";
  bool flag = false;
  int count = 0;
  float speed = 1.5f;
  Vec3 offset{};
  Color tint{};
  std::vector<float> weights;
  Ref<Probe> other;
  ObjectRef target;
  EventList onPoke;
  int order = 0;

  // The label is read at the moment of the call: a probe labelled "a" logs "a:Awake", and after
  // SetLabel("b") its next entry starts with "b:".
  void Awake() override { Log().push_back(label + ":Awake"); }
  void OnEnable() override { Log().push_back(label + ":OnEnable"); }
  void Start() override { Log().push_back(label + ":Start"); }
  void Update() override { Log().push_back(label + ":Update"); }
  // Counted, not logged, so the number of fixed steps never changes the sequence in Log().
  void FixedUpdate() override { ++fixedSteps; }
  void OnDisable() override { Log().push_back(label + ":OnDisable"); }
  void OnDestroy() override { Log().push_back(label + ":OnDestroy"); }
  int ExecutionOrder() const override { return order; }

  // The count rises before the listeners run, so one that reads pokes during the first poke sees
  // 1.
  void Poke() { ++pokes; onPoke.Invoke(GetScene(), &Object()); }
  void SetCount(int n) { count = n; }
  void SetLabel(const std::string& s) { label = s; }

  // Run-time tallies, left out of the fields registered below.
  int pokes = 0;
  int fixedSteps = 0;
};

inline void RegisterProbeComponents(ComponentRegistry& reg) {
  reg.Register<Probe>("Probe", [](ClassBuilder<Probe>& b) {
    b.Field("label", &Probe::label)
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("weights", &Probe::weights)
        .Field("other", &Probe::other)
        .Field("target", &Probe::target)
        .Field("onPoke", &Probe::onPoke)
        .Field("order", &Probe::order);
    b.Operation("Poke", &Probe::Poke).Operation("SetCount", &Probe::SetCount).Operation("SetLabel", &Probe::SetLabel);
  });
}

}  // namespace nl::test
