// A simple particle effect: soft glowing points emitted from a sphere around the object, drifting with a
// start speed and gravity, fading from startColor to endColor over their lifetime. Drawn additively, so
// it reads as light (the ghost's mist, a sprung trap's sparkle). Emission and the particle budget scale
// with the quality preset's particle density. Simulated by the renderer after the frame's animation.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

struct Particle {
  Vec3 position;  // world
  Vec3 velocity;  // metres per second
  float age = 0;  // seconds
  float lifetime = 1;
};

class ParticleEffect : public ComponentOf<ParticleEffect> {
 public:
  bool playOnAwake = true;
  bool looping = true;            // false: one burst of `duration` seconds, then it stops
  float duration = 1.0f;          // seconds of emission of a non-looping effect
  float rate = 30.0f;             // particles per second at full density
  int burst = 0;                  // particles emitted at once when Play starts
  int maxParticles = 200;         // budget at full density
  float lifetime = 1.5f;          // seconds
  float startSpeed = 0.3f;        // metres per second, in a random direction
  float startSize = 0.15f;        // metres
  float endSize = 0.3f;
  Color startColor{0.6f, 0.8f, 1.0f, 0.5f};
  Color endColor{0.3f, 0.4f, 0.8f, 0.0f};
  float shapeRadius = 0.3f;       // emission sphere, metres
  Vec3 gravity{0, 0.1f, 0};       // metres per second squared (mist rises gently)
  bool worldSpace = true;         // false: particles move with the object

  void Play();
  void Stop();   // stops emitting; live particles fade out
  void Clear();  // removes live particles
  bool IsPlaying() const { return playing_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // Advances the effect by dt seconds with the given density (0..1).
  void Simulate(float dt, float density);
  // Particle size and colour at an age fraction 0..1.
  float SizeAt(float t) const { return startSize + (endSize - startSize) * t; }
  Color ColorAt(float t) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  ParticleEffect() = default;
  ParticleEffect(const ParticleEffect& o);

 private:
  void Emit(int count);
  float Next01();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float playTime_ = 0;
  float emitCarry_ = 0;
  uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace nl
