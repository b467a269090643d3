#include "game/house/TrapManager.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/common/LevelNames.h"
#include "game/common/StoredKeys.h"

namespace nl::game {

namespace {

constexpr std::string_view kTrapTag = "trap";
constexpr std::string_view kTemplateTag = "trapOriginal";

}  // namespace

void TrapManager::Start() { SetupTraps(); }

void TrapManager::SetupTraps() {
  Scene& scene = GetScene();
  for (SceneObject* trap : scene.FindAllWithTag(kTrapTag)) scene.Destroy(*trap);
  traps.clear();
  nextTrapNo_ = 0;
  SetTrapCount();
  for (int i = 0; i < trapCount; ++i) AddTrap();
}

void TrapManager::SetTrapCount() {
  trapCount = GetScene().GetPrefs().GetInt(std::string(keys::kTrapCount));
  const std::string shown = std::to_string(trapCount);
  if (Text* t = trapCountText.Get()) t->SetText(shown);
  if (Text* t = trapCountTextMenu.Get()) t->SetText(shown);
}

// Named by a running number rather than the list length: after a trap is laid the length shrinks, and
// a name used twice would let the end of a freeze stop the wrong trap's effect.
void TrapManager::AddTrap() {
  Scene& scene = GetScene();
  SceneObject* original = scene.FindWithTag(kTemplateTag);
  if (!original) return;
  SceneObject& copy = scene.Instantiate(*original);
  copy.GetTransform().SetPosition({kParked, kParked, kParked});
  copy.SetTag(std::string(kTrapTag));
  copy.SetName(std::string(names::kTrapPrefix) + std::to_string(nextTrapNo_++));
  traps.emplace_back(&copy);
}

void TrapManager::RemoveTrap() {
  if (!traps.empty()) traps.erase(traps.begin());
}

void TrapManager::SetCurrentTrapPosition(float x, float y, float z) {
  if (traps.empty()) return;
  if (SceneObject* trap = traps.front().Get()) trap->GetTransform().SetPosition({x, y, z});
}

// The store is read afresh: a rewarded advert may have raised it since the cached count was read, and
// arming must never take away a trap that was granted.
void TrapManager::ActivateTrap() {
  if (traps.empty()) return;
  if (SceneObject* trap = traps.front().Get())
    if (BoxCollider* spring = trap->GetComponent<BoxCollider>()) spring->SetEnabled(true);
  Prefs& prefs = GetScene().GetPrefs();
  const std::string key(keys::kTrapCount);
  prefs.SetInt(key, std::max(0, prefs.GetInt(key) - 1));
  prefs.Save();
  SetTrapCount();
  RemoveTrap();
}

void TrapManager::Describe(ClassBuilder<TrapManager>& b) {
  b.Field("trapCountText", &TrapManager::trapCountText)
      .Field("trapCountTextMenu", &TrapManager::trapCountTextMenu)
      .Operation("SetupTraps", &TrapManager::SetupTraps)
      .Operation("SetTrapCount", &TrapManager::SetTrapCount)
      .Operation("AddTrap", &TrapManager::AddTrap)
      .Operation("RemoveTrap", &TrapManager::RemoveTrap)
      .Operation("ActivateTrap", &TrapManager::ActivateTrap);
}

}  // namespace nl::game
