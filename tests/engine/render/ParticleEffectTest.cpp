/*
 * Checks the life of a particle effect: starting, emitting, stopping, fading out and being driven
 * by name through the component registry. Time passes only through Frame, so each test picks its
 * frame count and step to go past a lifetime, a duration or the time the particle budget takes to
 * fill.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderModule.h"

namespace nl {
namespace {

using test::RenderTestScene;

// At 100 particles a second living 5 seconds, up to 500 could be alive, so maxParticles is what
// limits the count. It takes about one second to reach it.
ParticleEffect& AddMist(RenderTestScene& t) {
  SceneObject& o = t.scene.CreateObject("EnemyParticles");
  o.GetTransform().SetPosition({0, 1, 0});
  ParticleEffect& p = o.AddComponent<ParticleEffect>();  // plays on awake
  p.rate = 100;
  p.maxParticles = 100;
  p.lifetime = 5;
  return p;
}

TEST(ParticleEffect, PlaysStopsAndFadesOutItsLiveParticles) {
  RenderTestScene t;
  t.AddCamera();
  ParticleEffect& p = AddMist(t);
  EXPECT_TRUE(p.IsPlaying());
  for (int i = 0; i < 30; ++i) t.Frame(0.02f);
  EXPECT_GT(p.ParticleCount(), 0);
  EXPECT_EQ(t.Stats().particleDrawCalls, 1);
  p.Stop();
  EXPECT_FALSE(p.IsPlaying());
  int alive = p.ParticleCount();
  t.Frame(0.02f);
  EXPECT_LE(p.ParticleCount(), alive) << "a stopped effect emits no more";
  // Sixty steps of 0.1 make 6 seconds, longer than the 5 second lifetime, so even the youngest
  // particle has expired.
  for (int i = 0; i < 60; ++i) t.Frame(0.1f);
  EXPECT_EQ(p.ParticleCount(), 0);
  EXPECT_EQ(t.Stats().particleDrawCalls, 0);
  p.Play();
  EXPECT_TRUE(p.IsPlaying());
  p.Clear();
  EXPECT_EQ(p.ParticleCount(), 0);
}

TEST(ParticleEffect, DensityFollowsTheQualityPreset) {
  int counts[2] = {};
  int levels[2] = {0, 5};
  for (int k = 0; k < 2; ++k) {
    // A fresh scene for each level keeps particles of the first run out of the second count.
    RenderTestScene t;
    t.renderer->SetQualityLevel(levels[k]);
    ParticleEffect& p = AddMist(t);
    for (int i = 0; i < 100; ++i) t.Frame(0.02f);  // two seconds: the budget fills
    counts[k] = p.ParticleCount();
  }
  EXPECT_EQ(counts[1], 100);
  // The preset's density scales the particle budget. No particle dies within the two seconds, so
  // the count is the scaled cap itself.
  EXPECT_EQ(counts[0], static_cast<int>(100 * QualityPresetFor(0).particleDensity));
}

TEST(ParticleEffect, ABurstThatDoesNotLoopEndsByItself) {
  RenderTestScene t;
  SceneObject& o = t.scene.CreateObject("TrapSparkle");
  ParticleEffect& p = o.AddComponent<ParticleEffect>();
  p.looping = false;
  p.duration = 0.5f;
  p.rate = 0;
  p.burst = 20;
  p.lifetime = 0.3f;
  // The effect began playing when it was added, still with default fields. Restarting it makes the
  // burst use the values set above, and Play emits all 20 at once, before any frame.
  p.Stop();
  p.Play();
  EXPECT_EQ(p.ParticleCount(), 20);
  // Thirty steps of 0.02 make 0.6 seconds, past both the 0.5 second duration and the 0.3 second
  // lifetime.
  for (int i = 0; i < 30; ++i) t.Frame(0.02f);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_EQ(p.ParticleCount(), 0);
}

TEST(ParticleEffect, LevelEventsCanPlayAndStopIt) {
  ComponentRegistry reg;
  RegisterRenderComponents(reg);
  const ClassInfo* info = reg.Find("ParticleEffect");
  ASSERT_NE(info, nullptr);
  RenderTestScene t;
  ParticleEffect& p = AddMist(t);
  // The operations are looked up by name and called with an empty value, since neither needs an
  // argument.
  info->FindOperation("Stop")->call(p, Value{});
  EXPECT_FALSE(p.IsPlaying());
  info->FindOperation("Play")->call(p, Value{});
  EXPECT_TRUE(p.IsPlaying());
}

}  // namespace
}  // namespace nl
