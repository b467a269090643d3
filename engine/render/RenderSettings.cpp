/*
 * Copies a level's lighting and fog into the renderer's environment, which BuildPlan then copies
 * into the frame's plan.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace nl {

// Another Apply overwrites what SetFog chose, since both write the same fog flag.
void RenderSettings::Apply() {
  Renderer* r = GetScene().Get<Renderer>();
  if (!r) return;
  RenderEnvironment& e = r->Environment();
  e.ambientColor = ambientColor;
  e.ambientIntensity = ambientIntensity;
  e.fog = fog;
  e.fogColor = fogColor;
  e.fogMode = fogMode;
  e.fogDensity = fogDensity;
  e.fogStart = fogStart;
  e.fogEnd = fogEnd;
}

void SetFog(Scene& scene, bool on) {
  if (auto* r = scene.Get<Renderer>()) r->Environment().fog = on;
}

bool FogEnabled(const Scene& scene) {
  auto* r = scene.Get<Renderer>();
  return r && r->Environment().fog;
}

}  // namespace nl
