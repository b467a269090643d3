/*
 * Brings renderer, stored preference, cameras, particles and fog into line with one quality level
 * in a single call.
 */
#include "game/ui/GraphicsQuality.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"

namespace nl::game {

void ApplyQualityLevel(Scene& scene, int level, QualityScope scope) {
  // Levels such as -1 or 6 are turned away before anything is written, so this function never
  // stores a number without a table entry.
  if (level < 0 || level >= static_cast<int>(kQualityLevels.size())) return;
  if (Renderer* renderer = scene.Get<Renderer>()) renderer->SetQualityLevel(level, true);
  scene.GetPrefs().SetInt(std::string(keys::kQualityLevel), level);
  const bool bloom = level == kBloomLevel;
  access::SetBloom(scene.Find(names::kCameraMenu), bloom);
  access::SetBloom(scene.FindWithTag(names::kMainCameraTag), bloom);
  if (scope == QualityScope::Full) {
    if (SceneObject* particles = scene.Find("EnemyParticles"))
      for (ParticleEffect* p : particles->GetComponents<ParticleEffect>()) {
        if (level < kRichLevel) p->Stop();
        else if (!p->IsPlaying()) p->Play();
      }
  }
  SetFog(scene, level >= kFogLevel);
}

}  // namespace nl::game
