/*
 * Copies a level's physics settings into the scene's PhysicsWorld once, when the component awakes;
 * without a world it does nothing. The matrix rows go in before the ignored pairs, so a pair can
 * switch off a meeting that a row switched on. A malformed entry is reported on stderr with its
 * index and skipped, while the others still apply.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace nl {

void PhysicsSettings::ApplyLayerRows(PhysicsWorld& w) const {
  auto valid = [](int l) { return l >= 0 && l <= 31; };
  for (size_t i = 0; i < layerCollisions.size(); ++i) {
    const std::vector<int>& row = layerCollisions[i];
    bool ok = !row.empty();
    uint32_t meets = 0;
    for (int l : row) ok = ok && valid(l);
    if (!ok) {
      std::fprintf(stderr, "PhysicsSettings on \"%s\": layerCollisions/%zu: expected a layer and the layers it meets, "
                   "each 0..31\n", Object().Path().c_str(), i);
      continue;
    }
    // Row {8, 0, 9} gives meets = 1 + 512 = 0x201; a row holding just its own layer leaves 0 and
    // meets nothing.
    for (size_t k = 1; k < row.size(); ++k) meets |= 1u << row[k];
    w.SetLayerCollisionMask(row[0], meets);
  }
}

void PhysicsSettings::Awake() {
  PhysicsWorld* w = GetScene().Get<PhysicsWorld>();
  if (!w) return;
  w->SetGravity(gravity);
  w->SetQueriesHitTriggers(queriesHitTriggers);
  ApplyLayerRows(*w);
  for (size_t i = 0; i < ignoreLayerCollisions.size(); ++i) {
    const Vec2& pair = ignoreLayerCollisions[i];
    int a = static_cast<int>(pair.x), b = static_cast<int>(pair.y);
    // The pair is stored as floats, so 3.5 truncates to 3 and fails the comparison.
    if (a != pair.x || b != pair.y || a < 0 || a > 31 || b < 0 || b > 31) {
      std::fprintf(stderr, "PhysicsSettings on \"%s\": ignoreLayerCollisions/%zu: expected two layer numbers 0..31\n",
                   Object().Path().c_str(), i);
      continue;
    }
    w->IgnoreLayerCollision(a, b, true);
  }
}

}  // namespace nl
