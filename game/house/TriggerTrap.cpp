/*
 * Springs a trap when the ghost enters its box and hands the ghost the number read from the trap's
 * name. The box must have been enabled first, which TrapManager::ActivateTrap does.
 */
#include "game/house/TriggerTrap.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"
#include "game/captions/SoundCaptions.h"
#include "game/common/LevelNames.h"
#include "game/house/EnemyManager.h"

namespace nl::game {

bool TriggerTrap::TrapNumber(const std::string& name, int& no) {
  std::string rest = name;
  const std::string prefix(names::kTrapPrefix);
  // Each pass searches from the start and shortens the text, so "trap12" leaves "12" for
  // ParseNumber, whose result decides between true and false.
  for (size_t at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix)) rest.erase(at, prefix.size());
  return EnemyManager::ParseNumber(rest, no);
}

void TriggerTrap::OnTriggerEnter(Collider& other) {
  SceneObject& entering = other.Object();
  if (entering.Name() != names::kEnemy) return;
  SceneObject& trap = Object();
  if (BoxCollider* box = trap.GetComponent<BoxCollider>()) box->SetEnabled(false);  // a trap springs once
  if (Animator* jaws = trap.GetComponent<Animator>()) {
    jaws->SetEnabled(true);
    jaws->SetTrigger("Spring");
  }
  if (AudioSource* snap = snapSound.Get()) {
    snap->Play();
    // The caption goes with the sound: a trap without a snap source gets neither.
    SoundCaptions::AnnounceClip(GetScene(), sounds::kTrapSprings, trap.GetTransform().Position(), snap);
  }
  if (ParticleEffect* effect = trapParticle.Get()) effect->Play();
  int no = 0;
  // Checked last, so a trap whose name holds no number still springs but freezes nobody.
  if (!TrapNumber(trap.Name(), no)) return;
  if (EnemyManager* ghost = entering.GetComponent<EnemyManager>()) ghost->FreezeEnemy(no);
}

void TriggerTrap::Describe(ClassBuilder<TriggerTrap>& b) {
  b.Field("trapParticle", &TriggerTrap::trapParticle).Field("snapSound", &TriggerTrap::snapSound);
}

}  // namespace nl::game
