#include "engine/core/EventList.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl {

void EventList::Invoke(Scene& scene, SceneObject* owner) const {
  const ComponentRegistry* reg = scene.Registry();
  if (!reg) return;
  // Copy: a call may rewrite the list that holds it (a handler rebinding a button).
  auto list = bindings;
  for (const EventBinding& b : list) {
    SceneObject* target = b.target.empty() ? owner : (owner ? ResolveObjectPath(scene, *owner, b.target) : scene.Find(b.target));
    if (!target) continue;
    size_t dot = b.call.rfind('.');
    const ClassInfo* cls = reg->Find(std::string_view(b.call).substr(0, dot));
    if (!cls) continue;
    const OperationInfo* op = cls->FindOperation(b.call.substr(dot + 1));
    if (!op) continue;
    Component* c = cls->findOn(*target);
    if (!c) continue;
    Value arg = b.arg;
    // Integers written in the level may feed a float operation.
    if (op->argument == ValueKind::Float && KindOf(arg) == ValueKind::Int) arg = static_cast<float>(std::get<int>(arg));
    if (KindOf(arg) != op->argument) continue;
    op->call(*c, arg);
  }
}

}  // namespace nl
