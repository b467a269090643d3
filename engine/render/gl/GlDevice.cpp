/*
 * Draws a planned frame with OpenGL: the sun's depth map first, then each view's solid items,
 * blended items and particles into an offscreen image, which is resolved and composited with its
 * bloom into the output. A view samples the depth map, so with shadows enabled ShadowPass has to
 * run before View. View drives the other passes and sets the depth, culling and blending state
 * they start from. Texture unit 0 is left active between steps, because the material and
 * post-processing code binds to whichever unit is active. Draw and triangle counts add up in the
 * shared stats.
 */
#include "engine/render/gl/GlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SurfacePatterns.h"
#include "engine/render/gl/GlShaders.h"

namespace nl {

void GlDevice::ShadowPass(const FramePlan& plan) {
  EnsureShadowTarget(plan.shadow.mapSize);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
  glViewport(0, 0, shadow.width, shadow.height);
  // glClear obeys the depth mask: were writes still off, the old depths would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // With culling off, a caster's faces count from both sides, so thin or open shapes cast too. The
  // polygon offset pushes the stored depths away from the light, more on steep slopes, so that lit
  // surfaces don't shadow themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth.id);
  glUniformMatrix4fv(depth.Loc("uLightViewProjection"), 1, GL_FALSE, plan.shadow.lightViewProjection.m);
  for (uint32_t i : plan.shadow.casters) {
    const DrawItem& item = plan.items[i];
    GpuMesh& g = Upload(*item.mesh);
    glUniformMatrix4fv(depth.Loc("uModel"), 1, GL_FALSE, item.model.m);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, g.indexType, nullptr);
    ++stats->shadowDrawCalls;
    stats->triangles += g.indexCount / 3;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// The lit program's per-view uniforms: camera, sun, the view's lamps, shadows and fog.
void GlDevice::SetViewUniforms(const FramePlan& plan, const ViewPlan& v) {
  // glUniform calls act on the current program, so this comes first; DrawItems relies on it
  // staying current.
  glUseProgram(lit.id);
  Mat4 viewProjection = v.projection * v.view;
  glUniformMatrix4fv(lit.Loc("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  glUniformMatrix4fv(lit.Loc("uLightViewProjection"), 1, GL_FALSE, plan.shadow.lightViewProjection.m);
  glUniform3f(lit.Loc("uEye"), v.eye.x, v.eye.y, v.eye.z);
  const RenderEnvironment& env = plan.environment;
  glUniform3f(lit.Loc("uAmbient"), env.ambientColor.r * env.ambientIntensity, env.ambientColor.g * env.ambientIntensity,
              env.ambientColor.b * env.ambientIntensity);
  Vec3 sun = plan.sunDirection;
  Color sunColor = plan.hasSun ? plan.sunColor : Color{0, 0, 0, 1};
  glUniform3f(lit.Loc("uSunDirection"), sun.x, sun.y, sun.z);
  glUniform3f(lit.Loc("uSunColor"), sunColor.r, sunColor.g, sunColor.b);
  int points = static_cast<int>(v.pointLights.size());
  // Room for eight lamps, with unused slots zero. Lamps past the eighth are dropped and the count
  // sent is capped to match: ten lamps send 8.
  float pos[24] = {}, col[24] = {}, range[8] = {};
  for (int i = 0; i < points && i < 8; ++i) {
    const PointLightPlan& p = v.pointLights[static_cast<size_t>(i)];
    pos[i * 3] = p.position.x; pos[i * 3 + 1] = p.position.y; pos[i * 3 + 2] = p.position.z;
    col[i * 3] = p.color.r; col[i * 3 + 1] = p.color.g; col[i * 3 + 2] = p.color.b;
    range[i] = std::max(0.01f, p.range);
  }
  glUniform1i(lit.Loc("uPointCount"), std::min(points, 8));
  glUniform3fv(lit.Loc("uPointPosition"), 8, pos);
  glUniform3fv(lit.Loc("uPointColor"), 8, col);
  glUniform1fv(lit.Loc("uPointRange"), 8, range);
  // 0 is no shadows, 1 hard and 2 soft.
  int shadowMode = plan.shadow.enabled ? (plan.shadow.soft ? 2 : 1) : 0;
  glUniform1i(lit.Loc("uShadowMode"), shadowMode);
  glUniform1f(lit.Loc("uShadowTexel"), 1.0f / static_cast<float>(std::max(1, plan.shadow.mapSize)));
  // 0 means no fog, so the enum's values are shifted up by one.
  int fogMode = env.fog ? 1 + static_cast<int>(env.fogMode) : 0;
  glUniform1i(lit.Loc("uFogMode"), fogMode);
  glUniform3f(lit.Loc("uFogColor"), env.fogColor.r, env.fogColor.g, env.fogColor.b);
  glUniform3f(lit.Loc("uFogParams"), env.fogDensity, env.fogStart, env.fogEnd);
  // Unit 1 holds the shadow map, or a stand-by texture when shadows are off, so the sampler has
  // something bound either way. Unit 0 is made active again for the patterns DrawItems binds.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, plan.shadow.enabled ? shadow.depth : noShadow);
  glActiveTexture(GL_TEXTURE0);
}

// Draws the listed items of the plan with the lit program, binding each material once in a run.
void GlDevice::DrawItems(const FramePlan& plan, const std::vector<uint32_t>& list, int baseLevel, int& boundMaterial) {
  const RenderEnvironment& env = plan.environment;
  const int fogMode = env.fog ? 1 + static_cast<int>(env.fogMode) : 0;
  for (uint32_t i : list) {
    const DrawItem& item = plan.items[i];
    // The caller keeps boundMaterial across lists, so a material that ends the opaque list and
    // starts the transparent one is not set twice. This holds only while nothing else changes
    // these uniforms or the texture of unit 0 in between.
    if (item.material != boundMaterial) {
      const Material& m = plan.materials->At(item.material);
      glBindTexture(GL_TEXTURE_2D, Pattern(m.pattern, baseLevel));
      glUniform4f(lit.Loc("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
      glUniform4f(lit.Loc("uColor2"), m.secondaryColor.r, m.secondaryColor.g, m.secondaryColor.b, 1);
      glUniform1f(lit.Loc("uRepeat"), m.repeat);
      glUniform1f(lit.Loc("uSpecular"), m.specular);
      glUniform1f(lit.Loc("uShininess"), m.shininess);
      glUniform3f(lit.Loc("uEmission"), m.emission.r, m.emission.g, m.emission.b);
      // The sky lies beyond the fog: at the fog's density the moon would fade to the fog's colour.
      glUniform1i(lit.Loc("uFogMode"), m.fog ? fogMode : 0);
      boundMaterial = item.material;
    }
    if (item.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    Mat4 inv = item.model.Inverse();
    float normal[9];
    // Keeps normals perpendicular under uneven scaling: a scale of 2 along x halves a normal's x
    // instead of doubling it. The array is filled column by column, as GL expects with transpose
    // off.
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) normal[c * 3 + r] = inv.At(c, r);  // transpose of the inverse
    glUniformMatrix4fv(lit.Loc("uModel"), 1, GL_FALSE, item.model.m);
    glUniformMatrix3fv(lit.Loc("uNormalMatrix"), 1, GL_FALSE, normal);
    glUniform4f(lit.Loc("uTint"), item.tint.r, item.tint.g, item.tint.b, item.tint.a);
    GpuMesh& g = Upload(*item.mesh);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, g.indexType, nullptr);
    ++stats->meshDrawCalls;
    stats->triangles += g.indexCount / 3;
  }
}

void GlDevice::View(const FramePlan& plan, const ViewPlan& v) {
  const QualityPreset& q = plan.quality;
  // The preset's sample count is capped by what the device offers: 8 asked with a maximum of 4
  // gives 4. At 0 the scene is drawn straight into sceneResolve and the blit below is skipped.
  int samples = std::min(q.msaaSamples, static_cast<int>(maxSamples));
  Target& target = samples > 0 ? sceneMsaa : sceneResolve;
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.width, target.height);
  glClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // the scene's axes are left-handed: outward faces wind clockwise on screen
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  SetViewUniforms(plan, v);
  const int baseLevel = std::clamp(q.textureDetail, 0, 3);
  // No material is bound yet, so the first item sets all its uniforms, including the fog mode that
  // SetViewUniforms has just reset.
  int boundMaterial = -1;
  DrawItems(plan, v.opaque, baseLevel, boundMaterial);
  if (!v.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are still hidden by solid ones in front but write no depth, so they don't cut
    // out what is drawn after them. They blend in list order, which is therefore kept.
    glDepthMask(GL_FALSE);
    DrawItems(plan, v.transparent, baseLevel, boundMaterial);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // Comes before the resolve, so that particles land in the same target as the scene and are
  // tested against its depth.
  Particles(plan, v);

  // Averages the samples into the plain texture Post reads. Only colour is copied, as Post does no
  // depth testing.
  if (samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneMsaa.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneResolve.fbo);
    glBlitFramebuffer(0, 0, sceneMsaa.width, sceneMsaa.height, 0, 0, sceneResolve.width, sceneResolve.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  Post(plan, v);
}

// Builds camera-facing quads for all the view's effects in one array, uploads it once, then draws
// one range per effect. A vertex is nine floats (position, uv, colour), so a particle takes 6 x 9
// = 54.
void GlDevice::Particles(const FramePlan& plan, const ViewPlan& v) {
  particleData.clear();
  std::vector<std::pair<GLint, GLsizei>> ranges;
  for (uint32_t i : v.particles) {
    const ParticleDraw& d = plan.particles[i];
    const ParticleEffect& e = *d.effect;
    GLint first = static_cast<GLint>(particleData.size() / 9);
    for (const Particle& p : e.Particles()) {
      float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      float s = e.SizeAt(t) * 0.5f;
      Color c = e.ColorAt(t);
      Vec3 centre = p.position + d.offset;
      Vec3 r = v.right * s, u = v.up * s;
      const Vec3 corners[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
      const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      // Two triangles sharing the diagonal from corner 0 to corner 2.
      for (int k : {0, 1, 2, 0, 2, 3}) {
        particleData.insert(particleData.end(), {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1],
                                                 c.r, c.g, c.b, c.a});
      }
    }
    GLsizei count = static_cast<GLsizei>(particleData.size() / 9) - first;
    if (count > 0) ranges.push_back({first, count});
  }
  // With no live particles, no GL state is touched.
  if (ranges.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), particleData.data(),
               GL_STREAM_DRAW);
  glUseProgram(particle.id);
  Mat4 viewProjection = v.projection * v.view;
  glUniformMatrix4fv(particle.Loc("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  glEnable(GL_BLEND);
  // Plain addition gives the same sum in whatever order, so particles need no sorting; alpha does
  // not weight the blend.
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVao);
  for (auto [first, count] : ranges) {
    glDrawArrays(GL_TRIANGLES, first, count);
    ++stats->particleDrawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlDevice::Post(const FramePlan& plan, const ViewPlan& v) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  bool bloom = v.bloom;
  // The bright parts go into bloomA, then each round blurs across into bloomB and down back into
  // bloomA, so the result is in bloomA whatever the count. The step widens by a texel each round:
  // at a width of 320 the third steps 3/320.
  if (bloom) {
    // A quarter of the image: cheap, and the glow reaches well past the lamp.
    int bw = std::max(1, sceneResolve.width / 4), bh = std::max(1, sceneResolve.height / 4);
    EnsureColorTarget(bloomA, bw, bh, 0, false);
    EnsureColorTarget(bloomB, bw, bh, 0, false);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
    glViewport(0, 0, bw, bh);
    glUseProgram(bright.id);
    glUniform1f(bright.Loc("uThreshold"), v.bloomThreshold);
    glBindTexture(GL_TEXTURE_2D, sceneResolve.color);
    DrawFullscreen(stats->postDrawCalls);
    glUseProgram(blur.id);
    for (int i = 0; i < v.bloomIterations; ++i) {
      float spread = static_cast<float>(i + 1);
      glBindFramebuffer(GL_FRAMEBUFFER, bloomB.fbo);
      glUniform2f(blur.Loc("uStep"), spread / static_cast<float>(bw), 0);
      glBindTexture(GL_TEXTURE_2D, bloomA.color);
      DrawFullscreen(stats->postDrawCalls);
      glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
      glUniform2f(blur.Loc("uStep"), 0, spread / static_cast<float>(bh));
      glBindTexture(GL_TEXTURE_2D, bloomB.color);
      DrawFullscreen(stats->postDrawCalls);
    }
  }
  // The scene texture is stretched here from its render size to the full output size.
  glBindFramebuffer(GL_FRAMEBUFFER, Output());
  glViewport(0, 0, screenW, screenH);
  glUseProgram(composite.id);
  glUniform1f(composite.Loc("uBloomIntensity"), bloom ? std::max(0.0f, v.bloomIntensity) : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  // Without bloom the intensity is 0, and white merely keeps a texture bound on unit 1.
  glBindTexture(GL_TEXTURE_2D, bloom ? bloomA.color : white);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneResolve.color);
  DrawFullscreen(stats->postDrawCalls);
}

}  // namespace nl
