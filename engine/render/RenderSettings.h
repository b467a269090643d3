// The lighting and fog of the whole scene. The renderer holds one RenderEnvironment; a level sets it
// with a RenderSettings component (its values are copied when the component is enabled), and the game
// switches fog with SetFog. Without a renderer in the scene the helpers do nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

class Scene;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderEnvironment {
  Color ambientColor{0.10f, 0.11f, 0.16f, 1};  // light everywhere, before lamps and the moon
  float ambientIntensity = 1.0f;
  bool fog = false;
  Color fogColor{0.03f, 0.035f, 0.05f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.06f;  // exponential modes, per metre
  float fogStart = 2.0f;     // linear: metres from the camera
  float fogEnd = 30.0f;
};

class RenderSettings : public ComponentOf<RenderSettings> {
 public:
  Color ambientColor = RenderEnvironment{}.ambientColor;
  float ambientIntensity = RenderEnvironment{}.ambientIntensity;
  bool fog = RenderEnvironment{}.fog;
  Color fogColor = RenderEnvironment{}.fogColor;
  FogMode fogMode = RenderEnvironment{}.fogMode;
  float fogDensity = RenderEnvironment{}.fogDensity;
  float fogStart = RenderEnvironment{}.fogStart;
  float fogEnd = RenderEnvironment{}.fogEnd;

  void Apply();  // copies the fields into the scene's renderer
  void OnEnable() override { Apply(); }
};

void SetFog(Scene& scene, bool on);
bool FogEnabled(const Scene& scene);

}  // namespace nl
