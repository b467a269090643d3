/*
 * Supplies the GLSL text for the lit scene, its shadow depth pass, particles, the bloom and
 * composite steps, and 2D overlays. Each stage is bare of a version line, so ShaderPrefix has to
 * go in front before compiling. A vertex stage hands its values to the fragment stage by matching
 * names, so the two must be changed together. The bright, blur and composite stages all read the
 * vUv that the fullscreen triangle produces.
 */
#include "engine/render/gl/GlShaders.h"

namespace nl::glsl {

// The version directive has to precede all other shader code. GLES fragment shaders have no
// default precision for float or sampler2DShadow, so the prefix declares them. ProgramCache hashes
// this text with the sources, so editing it makes cached binaries stale.
const char* ShaderPrefix(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

// Camera and light positions both derive from the one world position, so shading and shadow lookup
// refer to the same point. vShadow stays undivided because the perspective division belongs in the
// fragment stage, after interpolation.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  vShadow = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// Pattern green and blue are doubled, so 0.5 leaves brightness and specular unchanged. Points
// outside the shadow map count as lit. The shadow bias grows at grazing angles: ndl 0.5 gives
// 0.002, while 0.9 would give 0.0004 and is raised to 0.0012. Point light fades to zero at its
// range, so skipping farther lights leaves no edge; at half range it is 0.25. Linear fog from 10
// to 30 keeps half the colour at distance 20. The loop bound of 8 must match the array sizes.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uPattern;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec4 uTint;
uniform float uRepeat;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uEmission;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform int uShadowMode;       // 0 none, 1 hard, 2 soft
uniform float uShadowTexel;
uniform int uFogMode;          // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;       // density, start, end
out vec4 fragColor;

float SunShadow(float ndl) {
  if (uShadowMode == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = max(0.004 * (1.0 - ndl), 0.0012);
  float z = p.z - bias;
  if (uShadowMode == 1) return texture(uShadowMap, vec3(p.xy, z));
  float s = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, z));
  return s / 9.0;
}

void main() {
  vec4 pattern = texture(uPattern, vUv * uRepeat);
  vec3 base = mix(uColor.rgb, uColor2.rgb, pattern.r) * (pattern.g * 2.0) * vColor.rgb * uTint.rgb;
  float alpha = uColor.a * vColor.a * uTint.a;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(uEye - vWorld);
  float ks = uSpecular * pattern.b * 2.0;

  vec3 diffuse = uAmbient;
  vec3 specular = vec3(0.0);
  vec3 l = -uSunDirection;
  float ndl = max(dot(n, l), 0.0);
  if (ndl > 0.0) {
    float lit = SunShadow(ndl);
    diffuse += uSunColor * ndl * lit;
    specular += uSunColor * pow(max(dot(n, normalize(l + toEye)), 0.0), uShininess) * ks * lit;
  }
  for (int i = 0; i < 8; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPosition[i] - vWorld;
    float dist = length(d);
    float range = uPointRange[i];
    if (dist >= range) continue;
    vec3 pl = d / max(dist, 1e-4);
    float fall = 1.0 - dist / range;
    fall = fall * fall;
    float pn = max(dot(n, pl), 0.0);
    diffuse += uPointColor[i] * pn * fall;
    if (pn > 0.0) specular += uPointColor[i] * pow(max(dot(n, normalize(pl + toEye)), 0.0), uShininess) * ks * fall;
  }
  vec3 color = base * diffuse + specular + uEmission;

  if (uFogMode != 0) {
    float dist = length(uEye - vWorld);
    float f;
    if (uFogMode == 1) f = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * dist);
    else f = exp(-(uFogParams.x * dist) * (uFogParams.x * dist));
    color = mix(uFogColor, color, f);
  }
  fragColor = vec4(color, alpha);
}
)";

// Uses the same light matrix as kLitVertex, since the depths stored here are what the lit stage
// compares against.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// The shadow test needs only depth, which the rasteriser writes by itself; the constant colour
// carries no information.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Positions arrive in world space, so there is no model matrix. Location 1 is skipped, which keeps
// uv and colour at the same locations as in kLitVertex.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Turns a quad into a round glow: halfway out, smoothstep gives 0.5 and the squared glow is 0.25;
// from radius 1 outward it is black. Alpha is already multiplied into the colour and the output
// alpha is 1, which suits additive blending, where black adds nothing.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float glow = 1.0 - smoothstep(0.0, 1.0, r);
  fragColor = vec4(vColor.rgb * vColor.a * glow * glow, 1.0);
}
)";

// Needs a draw of three vertices and no attributes. Numbers 0, 1 and 2 give clip positions
// (-1,-1), (3,-1) and (-1,3), so vUv runs from 0 to 1 over the visible part.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
  // One triangle covering the screen, from the vertex number alone.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The knee eases bloom in around the threshold. With a threshold of 1.0, brightness 0.85 gives
// nothing, 1.0 gives about 0.04, and from 1.15 the plain excess takes over. Brightness is the
// largest channel, so a pure blue light can bloom too.
const char* const kBrightFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform float uThreshold;
out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv).rgb;
  float luma = max(c.r, max(c.g, c.b));
  float knee = 0.15;
  float soft = clamp(luma - uThreshold + knee, 0.0, 2.0 * knee);
  soft = soft * soft / (4.0 * knee + 1e-4);
  float w = max(soft, luma - uThreshold) / max(luma, 1e-4);
  fragColor = vec4(c * w, 1.0);
}
)";

// Blurs along one direction, so a full blur takes a horizontal and a vertical pass. The fractional
// offsets fall between texels and rely on linear filtering to blend two in one fetch. The weights
// add up to about 1, which keeps overall brightness steady.
const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;   // one texel along the blur direction
out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv).rgb * 0.227027;
  c += texture(uSource, vUv + uStep * 1.384615).rgb * 0.316216;
  c += texture(uSource, vUv - uStep * 1.384615).rgb * 0.316216;
  c += texture(uSource, vUv + uStep * 3.230769).rgb * 0.070270;
  c += texture(uSource, vUv - uStep * 3.230769).rgb * 0.070270;
  fragColor = vec4(c, 1.0);
}
)";

// The vignette comes after bloom so that it darkens both: a corner keeps 0.825 of its colour.
const char* const kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;  // 0: no bloom
out vec4 fragColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  if (uBloomIntensity > 0.0) c += texture(uBloom, vUv).rgb * uBloomIntensity;
  // A soft vignette: the edges of a dark house fall away.
  vec2 d = vUv - 0.5;
  c *= 1.0 - 0.35 * dot(d, d);
  fragColor = vec4(c, 1.0);
}
)";

// Maps pixels to clip space without flipping y: on an 800 by 600 screen, (400,300) becomes the
// centre and (0,0) becomes (-1,-1).
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uCoverage;  // a one-channel texture of coverage: white, as opaque as it is covered
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uCoverage) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = t * vColor;
}
)";

}  // namespace nl::glsl
