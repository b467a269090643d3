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

bool GlDevice::Init(std::string& error) {
  gles = !epoxy_is_desktop_gl();
  int ver = epoxy_gl_version();
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  version = v ? v : "?";
  renderer = r ? r : "?";
  if ((gles && ver < 30) || (!gles && ver < 33)) {
    error = "GL context too old: " + version + " (need GL 3.3 or GLES 3.0)";
    return false;
  }
  if (!Link(lit, glsl::kLitVertex, glsl::kLitFragment, gles, "lit", error) ||
      !Link(depth, glsl::kDepthVertex, glsl::kDepthFragment, gles, "depth", error) ||
      !Link(particle, glsl::kParticleVertex, glsl::kParticleFragment, gles, "particle", error) ||
      !Link(bright, glsl::kFullscreenVertex, glsl::kBrightFragment, gles, "bright", error) ||
      !Link(blur, glsl::kFullscreenVertex, glsl::kBlurFragment, gles, "blur", error) ||
      !Link(composite, glsl::kFullscreenVertex, glsl::kCompositeFragment, gles, "composite", error) ||
      !Link(overlay, glsl::kOverlayVertex, glsl::kOverlayFragment, gles, "overlay", error))
    return false;
  glUseProgram(lit.id);
  glUniform1i(lit.Loc("uPattern"), 0);
  glUniform1i(lit.Loc("uShadowMap"), 1);
  glUseProgram(composite.id);
  glUniform1i(composite.Loc("uScene"), 0);
  glUniform1i(composite.Loc("uBloom"), 1);
  for (Program* p : {&bright, &blur}) {
    glUseProgram(p->id);
    glUniform1i(p->Loc("uSource"), 0);
  }
  glUseProgram(overlay.id);
  glUniform1i(overlay.Loc("uTexture"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &emptyVao);
  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  SetTextureParams(GL_NEAREST, GL_REPEAT);
  // A 1x1 depth texture at the far plane, bound when there are no shadows: everything is lit.
  const GLuint far = 0xFFFFFFFFu;
  glGenTextures(1, &noShadow);
  glBindTexture(GL_TEXTURE_2D, noShadow);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
  SetTextureParams(GL_NEAREST, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(5 * sizeof(float)));

  glGenVertexArrays(1, &overlayVao);
  glGenBuffers(1, &overlayVbo);
  glBindVertexArray(overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "GL error 0x%04x while setting up", err);
    error = buf;
    return false;
  }
  return true;
}

void GlDevice::Release() {
  if (released) return;
  released = true;
  for (auto& [id, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes.clear();
  for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
  textures.clear();
  for (GLuint& p : patterns)
    if (p && p != white) glDeleteTextures(1, &p);
  DeleteTarget(sceneMsaa);
  DeleteTarget(sceneResolve);
  DeleteTarget(bloomA);
  DeleteTarget(bloomB);
  DeleteTarget(final);
  DeleteTarget(shadow, true);
  for (Program* p : {&lit, &depth, &particle, &bright, &blur, &composite, &overlay})
    if (p->id) glDeleteProgram(p->id);
  GLuint vaos[3] = {emptyVao, particleVao, overlayVao};
  glDeleteVertexArrays(3, vaos);
  GLuint bufs[2] = {particleVbo, overlayVbo};
  glDeleteBuffers(2, bufs);
  GLuint texs[2] = {white, noShadow};
  glDeleteTextures(2, texs);
}

GpuMesh& GlDevice::Upload(const MeshData& mesh) {
  GpuMesh& g = meshes[mesh.id];
  g.lastUsed = frame;
  if (g.vao && g.version == mesh.version) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  glBindVertexArray(0);
  g.version = mesh.version;
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  return g;
}

void GlDevice::EnsureColorTarget(Target& t, int w, int h, int samples, bool withDepth, bool depthStencil) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (t.fbo && t.width == w && t.height == h && t.samples == samples) return;
  DeleteTarget(t);
  t.width = w;
  t.height = h;
  t.samples = samples;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (samples > 0) {
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  } else {
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetTextureParams(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  }
  if (withDepth) {
    GLenum format = depthStencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    GLenum attachment = depthStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, t.depth);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    std::fprintf(stderr, "nightlatch: render target %dx%d (%d samples) incomplete: 0x%04x\n", w, h, samples, status);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GlDevice::EnsureShadowTarget(int size) {
  if (shadow.fbo && shadow.width == size) return;
  DeleteTarget(shadow, true);
  shadow.width = shadow.height = size;
  glGenTextures(1, &shadow.depth);
  glBindTexture(GL_TEXTURE_2D, shadow.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  SetTextureParams(GL_LINEAR, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow.depth, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    std::fprintf(stderr, "nightlatch: shadow map %d incomplete: 0x%04x\n", size, status);
  glBindTexture(GL_TEXTURE_2D, 0);
}

GLuint GlDevice::Pattern(SurfacePattern p, int baseLevel) {
  int i = static_cast<int>(p);
  if (!patterns[i]) {
    std::vector<uint8_t> texels =
        patternTexels[i].valid() ? patternTexels[i].get() : GenerateSurfacePattern(p, kPatternSize);
    glGenTextures(1, &patterns[i]);
    glBindTexture(GL_TEXTURE_2D, patterns[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPatternSize, kPatternSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    SetTextureParams(GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, baseLevel);
    patternLevels[i] = baseLevel;
  } else if (baseLevel != patternLevels[i]) {
    // Texture detail drops the finest mip levels instead of regenerating the pattern.
    glBindTexture(GL_TEXTURE_2D, patterns[i]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, baseLevel);
    patternLevels[i] = baseLevel;
  }
  return patterns[i];
}

void GlDevice::ShadowPass(const FramePlan& plan) {
  EnsureShadowTarget(plan.shadow.mapSize);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
  glViewport(0, 0, shadow.width, shadow.height);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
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
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats->shadowDrawCalls;
    stats->triangles += g.indexCount / 3;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// The lit program's per-view uniforms: camera, sun, the view's lamps, shadows and fog.
void GlDevice::SetViewUniforms(const FramePlan& plan, const ViewPlan& v) {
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
  int shadowMode = plan.shadow.enabled ? (plan.shadow.soft ? 2 : 1) : 0;
  glUniform1i(lit.Loc("uShadowMode"), shadowMode);
  glUniform1f(lit.Loc("uShadowTexel"), 1.0f / static_cast<float>(std::max(1, plan.shadow.mapSize)));
  int fogMode = env.fog ? 1 + static_cast<int>(env.fogMode) : 0;
  glUniform1i(lit.Loc("uFogMode"), fogMode);
  glUniform3f(lit.Loc("uFogColor"), env.fogColor.r, env.fogColor.g, env.fogColor.b);
  glUniform3f(lit.Loc("uFogParams"), env.fogDensity, env.fogStart, env.fogEnd);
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
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) normal[c * 3 + r] = inv.At(c, r);  // transpose of the inverse
    glUniformMatrix4fv(lit.Loc("uModel"), 1, GL_FALSE, item.model.m);
    glUniformMatrix3fv(lit.Loc("uNormalMatrix"), 1, GL_FALSE, normal);
    glUniform4f(lit.Loc("uTint"), item.tint.r, item.tint.g, item.tint.b, item.tint.a);
    GpuMesh& g = Upload(*item.mesh);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats->meshDrawCalls;
    stats->triangles += g.indexCount / 3;
  }
}

void GlDevice::View(const FramePlan& plan, const ViewPlan& v) {
  const QualityPreset& q = plan.quality;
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
  int boundMaterial = -1;
  DrawItems(plan, v.opaque, baseLevel, boundMaterial);
  if (!v.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(plan, v.transparent, baseLevel, boundMaterial);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  Particles(plan, v);

  if (samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneMsaa.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneResolve.fbo);
    glBlitFramebuffer(0, 0, sceneMsaa.width, sceneMsaa.height, 0, 0, sceneResolve.width, sceneResolve.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  Post(plan, v);
}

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
      for (int k : {0, 1, 2, 0, 2, 3}) {
        particleData.insert(particleData.end(), {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1],
                                                 c.r, c.g, c.b, c.a});
      }
    }
    GLsizei count = static_cast<GLsizei>(particleData.size() / 9) - first;
    if (count > 0) ranges.push_back({first, count});
  }
  if (ranges.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), particleData.data(),
               GL_STREAM_DRAW);
  glUseProgram(particle.id);
  Mat4 viewProjection = v.projection * v.view;
  glUniformMatrix4fv(particle.Loc("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  glEnable(GL_BLEND);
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
  if (bloom) {
    // A quarter of the image: cheap, and the glow reaches well past the lamp.
    int bw = std::max(1, sceneResolve.width / 4), bh = std::max(1, sceneResolve.height / 4);
    EnsureColorTarget(bloomA, bw, bh, 0, false, false);
    EnsureColorTarget(bloomB, bw, bh, 0, false, false);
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
  glBindFramebuffer(GL_FRAMEBUFFER, final.fbo);
  glViewport(0, 0, final.width, final.height);
  glUseProgram(composite.id);
  glUniform1f(composite.Loc("uBloomIntensity"), bloom ? std::max(0.0f, v.bloomIntensity) : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloom ? bloomA.color : white);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneResolve.color);
  DrawFullscreen(stats->postDrawCalls);
}

}  // namespace nl
