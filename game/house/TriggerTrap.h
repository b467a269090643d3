// On every trap object: when the ghost (the object named "Enemy") walks into an armed trap's box, the
// trap springs once: the box goes off, the jaws snap shut with their sound, the effect plays and the
// ghost is frozen with the trap's number ("trap" followed by N). Anything else is ignored. Main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nl {
class AudioSource;
class Collider;
class ParticleEffect;
}  // namespace nl

namespace nl {
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class TriggerTrap : public ComponentOf<TriggerTrap> {
 public:
  // The fields the level sets and the operations it may bind.
  static void Describe(ClassBuilder<TriggerTrap>& b);

  Ref<ParticleEffect> trapParticle;  // level: the effect of the first child, stopped when the freeze ends
  Ref<AudioSource> snapSound;        // level: the snap of the jaws (optional)

  void OnTriggerEnter(Collider& other) override;

  // The trap's number from its name ("trap3" gives 3); false for a name without one.
  static bool TrapNumber(const std::string& name, int& no);
};

}  // namespace nl::game
