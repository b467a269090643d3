#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace nl {

void PhysicsSettings::Awake() {
  PhysicsWorld* w = GetScene().Get<PhysicsWorld>();
  if (!w) return;
  w->SetGravity(gravity);
  w->SetQueriesHitTriggers(queriesHitTriggers);
  for (size_t i = 0; i < ignoreLayerCollisions.size(); ++i) {
    const Vec2& pair = ignoreLayerCollisions[i];
    int a = static_cast<int>(pair.x), b = static_cast<int>(pair.y);
    if (a != pair.x || b != pair.y || a < 0 || a > 31 || b < 0 || b > 31) {
      std::fprintf(stderr, "PhysicsSettings on \"%s\": ignoreLayerCollisions/%zu: expected two layer numbers 0..31\n",
                   Object().Path().c_str(), i);
      continue;
    }
    w->IgnoreLayerCollision(a, b, true);
  }
}

}  // namespace nl
