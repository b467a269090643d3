#include "engine/render/gl/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SurfacePatterns.h"
#include "engine/render/gl/GlShaders.h"

namespace nl {

static_assert(sizeof(MeshVertex) == 48, "MeshVertex is uploaded as it is");
static_assert(sizeof(Vertex2D) == 32, "Vertex2D is uploaded as it is");

namespace {

constexpr int kPatternSize = 512;

struct Program {
  GLuint id = 0;
  std::unordered_map<const char*, GLint> locations;  // keyed by the literal's address
  GLint Loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint32_t version = 0;
  GLsizei indexCount = 0;
  uint64_t lastUsed = 0;
};

struct Target {
  GLuint fbo = 0;
  GLuint color = 0;     // texture, or renderbuffer when multisampled
  GLuint depth = 0;     // renderbuffer (or texture for the shadow map)
  int width = 0, height = 0, samples = 0;
};

struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;
};

GLuint Compile(GLenum type, const char* body, bool gles, const char* name, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* sources[2] = {glsl::ShaderPrefix(gles), body};
  glShaderSource(s, 2, sources, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
            " does not compile: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool Link(Program& p, const char* vs, const char* fs, bool gles, const char* name, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, gles, name, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, gles, name, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = std::string("shader ") + name + " does not link: " + log;
    return false;
  }
  return true;
}

void DeleteTarget(Target& t, bool depthIsTexture = false) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) {
    if (t.samples > 0) glDeleteRenderbuffers(1, &t.color);
    else glDeleteTextures(1, &t.color);
  }
  if (t.depth) {
    if (depthIsTexture) glDeleteTextures(1, &t.depth);
    else glDeleteRenderbuffers(1, &t.depth);
  }
  t = Target{};
}

void SetTextureParams(GLint filter, GLint wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == GL_NEAREST ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

struct GlRenderBackend::Impl {
  bool gles = false;
  bool released = false;
  std::string version, renderer;
  Program lit, depth, particle, bright, blur, composite, overlay;
  GLuint emptyVao = 0;
  GLuint white = 0;
  GLuint noShadow = 0;
  GLuint patterns[kSurfacePatternCount] = {};
  int patternLevels[kSurfacePatternCount] = {};
  // The patterns' texels, generated on worker threads from the start: generating them one by one at
  // the first frame that needs them cost a launch about 0.2 s.
  std::future<std::vector<uint8_t>> patternTexels[kSurfacePatternCount];
  std::unordered_map<uint64_t, GpuMesh> meshes;
  Target sceneMsaa, sceneResolve, bloomA, bloomB, final, shadow;
  GLuint particleVao = 0, particleVbo = 0;
  std::vector<float> particleData;
  GLuint overlayVao = 0, overlayVbo = 0;
  std::map<TextureId, Texture> textures;
  TextureId nextTexture = 1;
  uint64_t frame = 0;
  GLint maxSamples = 0;
  int screenW = 1, screenH = 1;
  bool haveFrame = false;
  RenderStats* stats = nullptr;

  bool Init(std::string& error);
  void Release();
  GpuMesh& Upload(const MeshData& mesh);
  void EnsureColorTarget(Target& t, int w, int h, int samples, bool withDepth, bool depthStencil);
  void EnsureShadowTarget(int size);
  GLuint Pattern(SurfacePattern p, int baseLevel);
  void DrawFullscreen(int& counter) {
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counter;
  }
  void ShadowPass(const FramePlan& plan);
  void View(const FramePlan& plan, const ViewPlan& view);
  void Particles(const FramePlan& plan, const ViewPlan& view);
  void Post(const FramePlan& plan, const ViewPlan& view);
};

bool GlRenderBackend::Impl::Init(std::string& error) {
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

void GlRenderBackend::Impl::Release() {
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

GpuMesh& GlRenderBackend::Impl::Upload(const MeshData& mesh) {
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

void GlRenderBackend::Impl::EnsureColorTarget(Target& t, int w, int h, int samples, bool withDepth, bool depthStencil) {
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

void GlRenderBackend::Impl::EnsureShadowTarget(int size) {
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

GLuint GlRenderBackend::Impl::Pattern(SurfacePattern p, int baseLevel) {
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

void GlRenderBackend::Impl::ShadowPass(const FramePlan& plan) {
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

void GlRenderBackend::Impl::View(const FramePlan& plan, const ViewPlan& v) {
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

  int baseLevel = std::clamp(q.textureDetail, 0, 3);
  int boundMaterial = -1;
  auto drawList = [&](const std::vector<uint32_t>& list) {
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
  };
  drawList(v.opaque);
  if (!v.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawList(v.transparent);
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

void GlRenderBackend::Impl::Particles(const FramePlan& plan, const ViewPlan& v) {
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

void GlRenderBackend::Impl::Post(const FramePlan& plan, const ViewPlan& v) {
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

// --- GlRenderBackend ------------------------------------------------------------------------------

GlRenderBackend::GlRenderBackend() : impl_(std::make_unique<Impl>()) {}

GlRenderBackend::~GlRenderBackend() {
  // Without Shutdown the context may already be gone; the driver frees everything with it.
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error) {
  std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
  if (!b->impl_->Init(error)) {
    b->impl_->released = true;
    return nullptr;
  }
  // While the level loads, the patterns are made: the first frame then only uploads them.
  for (int i = 0; i < kSurfacePatternCount; ++i)
    b->impl_->patternTexels[i] =
        std::async(std::launch::async, GenerateSurfacePattern, static_cast<SurfacePattern>(i), kPatternSize);
  return b;
}

std::string GlRenderBackend::Describe() const {
  return std::string("gl ") + (impl_->gles ? "(GLES) " : "") + impl_->version + " on " + impl_->renderer;
}

void GlRenderBackend::Shutdown() { impl_->Release(); }

void GlRenderBackend::RenderScene(const FramePlan& plan, RenderStats& stats) {
  Impl& d = *impl_;
  d.stats = &stats;
  ++d.frame;
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  d.screenW = plan.screenWidth;
  d.screenH = plan.screenHeight;
  d.EnsureColorTarget(d.final, plan.screenWidth, plan.screenHeight, 0, true, true);
  int samples = std::min(plan.quality.msaaSamples, static_cast<int>(d.maxSamples));
  if (samples > 0) d.EnsureColorTarget(d.sceneMsaa, plan.renderWidth, plan.renderHeight, samples, true, false);
  else if (d.sceneMsaa.fbo) DeleteTarget(d.sceneMsaa);
  d.EnsureColorTarget(d.sceneResolve, plan.renderWidth, plan.renderHeight, 0, true, false);

  if (plan.shadow.enabled && !plan.views.empty()) d.ShadowPass(plan);
  for (const ViewPlan& v : plan.views) {
    ++stats.views;
    d.View(plan, v);
  }
  if (plan.views.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, d.final.fbo);
    glViewport(0, 0, d.final.width, d.final.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else {
    // Overlays may use the final image's depth and stencil: start them clean.
    glBindFramebuffer(GL_FRAMEBUFFER, d.final.fbo);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  stats.drawCalls += stats.shadowDrawCalls + stats.meshDrawCalls + stats.particleDrawCalls + stats.postDrawCalls;
  d.haveFrame = true;

  // Meshes no renderer asked for in a while belong to destroyed objects.
  if (d.frame % 120 == 0) {
    for (auto it = d.meshes.begin(); it != d.meshes.end();) {
      if (d.frame - it->second.lastUsed > 600) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = d.meshes.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void GlRenderBackend::BeginOverlays(const FramePlan& plan) {
  Impl& d = *impl_;
  glBindFramebuffer(GL_FRAMEBUFFER, d.final.fbo);
  glViewport(0, 0, d.final.width, d.final.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderBackend::EndOverlays() {
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlRenderBackend::Finish(const FramePlan& plan) {
  Impl& d = *impl_;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.final.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  bool same = plan.drawableWidth == d.final.width && plan.drawableHeight == d.final.height;
  glBlitFramebuffer(0, 0, d.final.width, d.final.height, 0, 0, plan.drawableWidth, plan.drawableHeight,
                    GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderBackend::ReleaseMesh(uint64_t meshId) {
  Impl& d = *impl_;
  auto it = d.meshes.find(meshId);
  if (it == d.meshes.end() || d.released) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  d.meshes.erase(it);
}

TextureId GlRenderBackend::CreateTexture(int width, int height, const uint8_t* rgba, const TextureOptions& o) {
  Impl& d = *impl_;
  Texture t;
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  SetTextureParams(o.linear ? GL_LINEAR : GL_NEAREST, o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  TextureId id = d.nextTexture++;
  d.textures[id] = t;
  return id;
}

bool GlRenderBackend::UpdateTexture(TextureId id, int width, int height, const uint8_t* rgba) {
  Impl& d = *impl_;
  auto it = d.textures.find(id);
  if (it == d.textures.end()) return false;
  glBindTexture(GL_TEXTURE_2D, it->second.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (width == it->second.width && height == it->second.height)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, 0);
  it->second.width = width;
  it->second.height = height;
  return true;
}

void GlRenderBackend::DestroyTexture(TextureId id) {
  Impl& d = *impl_;
  auto it = d.textures.find(id);
  if (it == d.textures.end()) return;
  if (!d.released) glDeleteTextures(1, &it->second.id);
  d.textures.erase(it);
}

bool GlRenderBackend::TextureSize(TextureId id, int& width, int& height) const {
  auto it = impl_->textures.find(id);
  if (it == impl_->textures.end()) return false;
  width = it->second.width;
  height = it->second.height;
  return true;
}

void GlRenderBackend::DrawTriangles2D(TextureId texture, const Vertex2D* vertices, size_t count, RenderStats& stats) {
  Impl& d = *impl_;
  auto it = d.textures.find(texture);
  GLuint tex = it == d.textures.end() ? d.white : it->second.id;
  glBindBuffer(GL_ARRAY_BUFFER, d.overlayVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex2D)), vertices, GL_STREAM_DRAW);
  glUseProgram(d.overlay.id);
  glUniform2f(d.overlay.Loc("uScreen"), static_cast<float>(d.final.width), static_cast<float>(d.final.height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(d.overlayVao);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  ++stats.overlayDrawCalls;
  ++stats.drawCalls;
}

void GlRenderBackend::SetClipRect(const Rect* r) {
  if (!r) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  int x0 = static_cast<int>(std::floor(r->x)), y0 = static_cast<int>(std::floor(r->y));
  int x1 = static_cast<int>(std::ceil(r->x + r->width)), y1 = static_cast<int>(std::ceil(r->y + r->height));
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

bool GlRenderBackend::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  Impl& d = *impl_;
  if (!d.haveFrame || !d.final.fbo) return false;
  width = d.final.width;
  height = d.final.height;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.final.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; images start at the top.
  rgba.resize(raw.size());
  size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + stride * static_cast<size_t>(y), raw.data() + stride * static_cast<size_t>(height - 1 - y), stride);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window shows no transparency
  return true;
}

bool GlRenderBackend::SceneTargetSize(int& width, int& height) const {
  if (!impl_->sceneResolve.fbo) return false;
  width = impl_->sceneResolve.width;
  height = impl_->sceneResolve.height;
  return true;
}

}  // namespace nl
