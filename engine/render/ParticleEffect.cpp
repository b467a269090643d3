/*
 * Simulates one effect's particles on the CPU. While the effect is registered, the renderer calls
 * Simulate from OnAnimate, which ages and moves the live particles, drops the expired ones and
 * then emits new ones within the budget. Play and Stop only switch emission, so particles outlive
 * a Stop.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace nl {

// Copies the settings only: the copy starts with no particles, not playing and with the default
// seed, which its own Awake then mixes.
ParticleEffect::ParticleEffect(const ParticleEffect& o)
    : ComponentOf<ParticleEffect>(o),
      playOnAwake(o.playOnAwake), looping(o.looping), duration(o.duration), rate(o.rate), burst(o.burst),
      maxParticles(o.maxParticles), lifetime(o.lifetime), startSpeed(o.startSpeed), startSize(o.startSize),
      endSize(o.endSize), startColor(o.startColor), endColor(o.endColor), shapeRadius(o.shapeRadius),
      gravity(o.gravity), worldSpace(o.worldSpace) {}

void ParticleEffect::Awake() {
  // Each effect gets its own sequence, so effects never draw from the game's random source.
  rng_ ^= static_cast<uint32_t>(CreationOrder() * 2654435761u) | 1u;
  if (playOnAwake) Play();
}

void ParticleEffect::OnEnable() { if (auto* r = GetScene().Get<Renderer>()) r->Register(this); }
void ParticleEffect::OnDisable() { if (auto* r = GetScene().Get<Renderer>()) r->Unregister(this); }

void ParticleEffect::Play() {
  // Play during play keeps the clock and the carry but still emits another burst.
  if (!playing_) {
    playTime_ = 0;
    emitCarry_ = 0;
  }
  playing_ = true;
  if (burst > 0) Emit(burst);
}

void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::Clear() { particles_.clear(); }

// A xorshift step. The top 24 bits over 2^24 fit a float exactly, so the result can be 0 but never
// 1.
float ParticleEffect::Next01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleEffect::Emit(int count) {
  if (count <= 0) return;
  Vec3 origin = worldSpace ? GetTransform().Position() : Vec3::Zero();
  for (int i = 0; i < count; ++i) {
    // A uniform direction, then a point inside the sphere along it.
    float z = Next01() * 2 - 1;
    float a = Next01() * 2 * kPi;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 dir{r * std::cos(a), z, r * std::sin(a)};
    // The cube root spreads points evenly by volume: 0.125 gives half the radius, which encloses
    // an eighth of the sphere.
    float dist = shapeRadius * std::cbrt(Next01());
    Particle p;
    p.position = origin + dir * dist;
    p.velocity = dir * startSpeed;
    p.lifetime = std::max(0.01f, lifetime * (0.75f + 0.5f * Next01()));
    particles_.push_back(p);
  }
}

void ParticleEffect::Simulate(float dt, float density) {
  density = std::clamp(density, 0.0f, 1.0f);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  playTime_ += dt;
  if (!looping && playTime_ >= duration) {
    playing_ = false;
    return;
  }
  int budget = static_cast<int>(std::lround(static_cast<float>(maxParticles) * density));
  // The fraction carries over: rate 30 at full density with dt 1/60 adds 0.5, so one particle
  // comes every second call.
  emitCarry_ += rate * density * dt;
  int count = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(count);
  // Goes negative when a lower density puts the budget under the live count (40 - 100); Emit
  // ignores that.
  count = std::min(count, budget - static_cast<int>(particles_.size()));
  Emit(count);
}

Color ParticleEffect::ColorAt(float t) const {
  return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
          startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

}  // namespace nl
