// The six graphics quality presets, selected by number 0..5 ("Fastest" ... "Fantastic"). Each sets how
// sharp the 3D image is (render scale), multisampling, shadows, how many particles effects emit, and
// texture detail. Bloom and fog are switched by the game, per camera and globally (BloomEffect,
// RenderEnvironment::fog), not by the preset.
#pragma once

namespace nl {

struct QualityPreset {
  const char* name = "";
  float renderScale = 1.0f;      // 3D image size relative to the screen, 0.25..1
  int msaaSamples = 0;           // 0 (off), 2, 4
  int shadowMapSize = 0;         // 0: no shadows; else the shadow map's edge in texels
  bool softShadows = false;      // filtered shadow edges
  float particleDensity = 1.0f;  // fraction of each effect's emission rate and particle budget, 0..1
  int textureDetail = 0;         // mip levels dropped from the 512-texel patterns: 0 full .. 3 (64 texels)
  int maxPointLights = 8;        // nearest lamps lighting each view
};

constexpr int kQualityLevelCount = 6;
const QualityPreset& QualityPresetFor(int level);  // level is clamped to 0..5
const char* QualityName(int level);                // "Fastest" ... "Fantastic"; "" outside 0..5

}  // namespace nl
