/*
 * Makes, sizes and frees the GL objects that the frame code draws with. Init checks the context,
 * links the overlay program and makes the small fixed objects and streaming arrays; the 3D
 * programs wait for EnsureScenePrograms. Meshes, render targets and surface patterns are made on
 * demand: each call compares what is asked for with what the device already holds and rebuilds
 * only on a difference, so callers ask again every time instead of keeping GL names. Release gives
 * everything back and must run while the context is still current.
 */
#include "engine/render/gl/GlDevice.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/render/SurfacePatterns.h"
#include "engine/render/VertexPacking.h"
#include "engine/render/gl/GlShaders.h"

namespace nl {

namespace {

// What the GPU keeps of a vertex: 32 bytes instead of the CPU's 48. Normals are unit vectors, 10 bits a
// component (under a fifth of a degree off); colours reach above 1 (lamp tints), so half floats.
struct GpuVertex {
  Vec3 position;
  uint32_t normal;  // GL_INT_2_10_10_10_REV, normalised
  Vec2 uv;
  uint16_t color[4];  // GL_HALF_FLOAT
};
// 12 bytes of position, 4 of normal, 8 of uv and 8 of colour. Upload takes its stride and offsets
// from this struct, so a field added here also needs its attribute pointer there.
static_assert(sizeof(GpuVertex) == 32, "the GPU's vertex is packed tight");

}  // namespace

// Asked only when told: in the browser the first such query costs milliseconds of the start.
std::string GlDevice::GlString(GLenum name) {
  // glGetString returns null when it fails, and a std::string must not be built from null.
  const char* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

// Needs a current context. On false, error says why and the device must not be used. The order
// matters: the cache is opened before the first link, which already goes through it.
bool GlDevice::Init(std::string& error) {
  gles = !epoxy_is_desktop_gl();
  // Epoxy gives the version as ten times the major number plus the minor, so GL 3.3 is 33 and GLES
  // 3.0 is 30.
  int ver = epoxy_gl_version();
  if ((gles && ver < 30) || (!gles && ver < 33)) {
    error = "GL context too old: " + GlString(GL_VERSION) + " (need GL 3.3 or GLES 3.0)";
    return false;
  }
  programCache.Open(shaderCacheDir);
  if (!LinkPrograms(error)) return false;
  CreateFixedObjects();
  CreateStreamArrays();
  // RenderScene caps the quality preset's sample count with this.
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // One check covers all the calls above, because GL holds an error until it is asked for. An
  // error left on the context from before Init would show up here too.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "GL error 0x%04x while setting up", err);
    error = buf;
    return false;
  }
  return true;
}

// Links only what 2D drawing needs, so that a start without a 3D view does not pay for the scene's
// programs.
bool GlDevice::LinkPrograms(std::string& error) {
  if (!programCache.Link(overlay, glsl::kOverlayVertex, glsl::kOverlayFragment, gles, "overlay", error)) return false;
  glUseProgram(overlay.id);
  // A sampler's texture unit is kept in the program, so it is set once here; DrawTriangles2D then
  // only has to bind its texture to unit 0.
  glUniform1i(overlay.Loc("uTexture"), 0);
  glUseProgram(0);
  return true;
}

// Both outcomes are remembered. After a failure each later call returns false at once, so the
// programs are not compiled again every frame and the message is printed once.
bool GlDevice::EnsureScenePrograms() {
  if (sceneProgramsLinked) return true;
  if (sceneProgramsFailed) return false;
  std::string error;
  // The chain stops at the first program that fails, so error describes that one. Programs linked
  // before it keep their ids, and Release deletes them by id.
  if (!(programCache.Link(lit, glsl::kLitVertex, glsl::kLitFragment, gles, "lit", error) &&
        programCache.Link(depth, glsl::kDepthVertex, glsl::kDepthFragment, gles, "depth", error) &&
        programCache.Link(particle, glsl::kParticleVertex, glsl::kParticleFragment, gles, "particle", error) &&
        programCache.Link(bright, glsl::kFullscreenVertex, glsl::kBrightFragment, gles, "bright", error) &&
        programCache.Link(blur, glsl::kFullscreenVertex, glsl::kBlurFragment, gles, "blur", error) &&
        programCache.Link(composite, glsl::kFullscreenVertex, glsl::kCompositeFragment, gles, "composite", error))) {
    std::fprintf(stderr, "nightlatch: cannot draw the 3D picture: %s\n", error.c_str());
    sceneProgramsFailed = true;
    return false;
  }
  glUseProgram(lit.id);
  // These fix the texture units the passes must bind to: the pattern on 0 and the shadow map on 1
  // for lit, the scene on 0 and the bloom on 1 for composite.
  glUniform1i(lit.Loc("uPattern"), 0);
  glUniform1i(lit.Loc("uShadowMap"), 1);
  glUseProgram(composite.id);
  glUniform1i(composite.Loc("uScene"), 0);
  glUniform1i(composite.Loc("uBloom"), 1);
  for (Program* p : {&bright, &blur}) {
    glUseProgram(p->id);
    glUniform1i(p->Loc("uSource"), 0);
  }
  glUseProgram(0);
  sceneProgramsLinked = true;
  return true;
}

// The empty vertex array of fullscreen passes, the white texture and the shadow map used without shadows.
void GlDevice::CreateFixedObjects() {
  // A core profile context refuses to draw without a vertex array bound, even when the vertex
  // shader reads no attributes.
  glGenVertexArrays(1, &emptyVao);
  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  // DrawTriangles2D binds this for a texture id it does not know.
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
  // The same comparison as on the real shadow map, so that either can sit behind the same sampler.
  // A reference depth of 0.7 is at most the stored 1.0 and passes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// The particle and overlay vertices are streamed each frame into buffers of their own.
void GlDevice::CreateStreamArrays() {
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  glBindVertexArray(particleVao);
  // glVertexAttribPointer records the buffer bound at that moment, so the buffer is bound before
  // the pointers are set. Later refills with glBufferData keep the link.
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glEnableVertexAttribArray(0);
  // Nine floats, 36 bytes a vertex: three at byte 0, two at 12 and four at 20. Whatever fills this
  // buffer must write that order. Location 1, the normal in mesh layouts, is left out.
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
  // The overlay has its own numbering, with uv at 1 and colour at 2, where meshes have them at 2
  // and 3.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// A second call does nothing. The flag also tells ReleaseMesh, KeepMesh, HoldMesh and
// DestroyTexture that GL must no longer be touched.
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
  // A slot still at 0 was never uploaded; the white texture is freed with the fixed ones below.
  for (GLuint& p : patterns)
    if (p && p != white) glDeleteTextures(1, &p);
  DeleteTarget(sceneMsaa);
  DeleteTarget(sceneResolve);
  DeleteTarget(bloomA);
  DeleteTarget(bloomB);
  DeleteTarget(final);
  // The shadow target's depth is a texture, while the others have a renderbuffer there, and the
  // two need different delete calls.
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

// Returns the GPU copy of a mesh, found by its id and filled again only when the version differs.
// Each call stamps the current frame, which keeps the entry out of RenderScene's sweep of unused
// meshes. An entry with indexCount 0 has nothing to draw.
GpuMesh& GlDevice::Upload(const MeshData& mesh) {
  GpuMesh& g = meshes[mesh.id];
  g.lastUsed = frame;
  // The vao is tested too, because a fresh entry starts at version 0 and could match a mesh of
  // version 0 before anything was uploaded.
  if (g.vao && g.version == mesh.version) return g;
  // Contents handed over for another version (or never): nothing to upload. Owners make a dropped mesh
  // again before it is drawn, so this draws nothing rather than garbage.
  if (mesh.Dropped()) {
    g.indexCount = 0;
    return g;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // The vertex array records the attribute pointers and the index buffer set below, so it has to
  // be bound first.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // Only what the mesh's draws read goes to the GPU: a shadow caster's positions, and 16-bit indices
  // where they reach every vertex, and the rest packed (GpuVertex).
  if (mesh.positionsOnly) {
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "positions are uploaded as tight float triples");
    std::vector<Vec3> positions(mesh.vertices.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = mesh.vertices[i].position;
    // glBufferData copies the data before it returns, so the temporary vector may go at the end of
    // the block.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vec3)), positions.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    // The same id may have been uploaded with full vertices before. Arrays left enabled would go
    // on reading with the old layout, from a buffer that no longer has it.
    for (GLuint a : {1u, 2u, 3u}) glDisableVertexAttribArray(a);
  } else {
    std::vector<GpuVertex> packed(mesh.vertices.size());
    for (size_t i = 0; i < packed.size(); ++i) {
      const MeshVertex& v = mesh.vertices[i];
      packed[i] = {v.position, PackNormal10(v.normal), v.uv,
                   {HalfFloat(v.color.r), HalfFloat(v.color.g), HalfFloat(v.color.b), HalfFloat(v.color.a)}};
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(GpuVertex)), packed.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    // The packed type is declared with four components, although the normal uses three; GL_TRUE
    // maps the stored integers to -1..1.
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_HALF_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, color)));
  }
  // This binding belongs to the vertex array, so it must happen before the array is unbound below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  // 65536 vertices have indices 0 to 65535, the most 16 bits hold; one vertex more needs 32 bits.
  // Indices must lie below the vertex count, or the narrowing would wrap them onto other vertices.
  if (mesh.vertices.size() <= 0x10000) {
    std::vector<uint16_t> shorts(mesh.indices.begin(), mesh.indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(),
                 GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_INT;
  }
  glBindVertexArray(0);
  g.version = mesh.version;
  // New contents are not held yet: the owner has to call KeepMesh again before this version is
  // exempt from the sweep.
  g.kept = false;
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  return g;
}

// Does nothing when the target already has this shape, otherwise rebuilds it from scratch. With
// samples above 0 the colour is a renderbuffer, which cannot be sampled and has to be blitted out;
// with 0 it is a texture. A rebuild leaves the target bound and an early return does not, so
// callers bind it themselves.
void GlDevice::EnsureColorTarget(Target& t, int w, int h, int samples, bool withDepth) {
  // An attachment without area makes a framebuffer incomplete. Clamping before the comparison lets
  // a repeated 0x0 request find its 1x1 target again.
  w = std::max(1, w);
  h = std::max(1, h);
  if (t.fbo && t.width == w && t.height == h && t.samples == samples && (t.depth != 0) == withDepth) return;
  // Must come before the new sample count is stored: DeleteTarget reads the old one to tell a
  // renderbuffer from a texture.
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
    // GL's default minifying filter wants mipmaps. This texture has only level 0 and would count
    // as incomplete without the change.
    SetTextureParams(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  }
  if (withDepth) {
    GLenum format = GL_DEPTH_COMPONENT24, attachment = GL_DEPTH_ATTACHMENT;
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // Colour and depth must have the same number of samples for the framebuffer to be complete.
    if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, t.depth);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Reported once per rebuild, since the target keeps its shape and the next equal request returns
  // early.
  if (status != GL_FRAMEBUFFER_COMPLETE)
    std::fprintf(stderr, "nightlatch: render target %dx%d (%d samples) incomplete: 0x%04x\n", w, h, samples, status);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GlDevice::EnsureShadowTarget(int size) {
  if (shadow.fbo && shadow.width == size) return;
  // DeleteTarget also zeroes the struct, so the size is written after it.
  DeleteTarget(shadow, true);
  shadow.width = shadow.height = size;
  glGenTextures(1, &shadow.depth);
  glBindTexture(GL_TEXTURE_2D, shadow.depth);
  // 16 bits: the sun's projection is orthographic, so its depth is linear across the map, and one step
  // (1/65536 of its range) is eighty times finer than the smallest bias the lit shader allows; half the
  // memory and the bandwidth of every shadow lookup.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // With the comparison switched on, linear filtering can blend the pass or fail results of
  // neighbouring texels, which softens the shadow's edge.
  SetTextureParams(GL_LINEAR, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow.depth, 0);
  // A new framebuffer draws to and reads from colour attachment 0 by default. There is none here,
  // and desktop GL can call the framebuffer incomplete for it.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    std::fprintf(stderr, "nightlatch: shadow map %d incomplete: 0x%04x\n", size, status);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Returns the pattern's texture and leaves it bound on the active unit. baseLevel is how many
// times the 512-texel pattern may be halved: 0 asks for 512 texels, 3 for 64. A texture finer than
// asked is narrowed by its base level; a coarser one is drawn until the finer texels are ready.
GLuint GlDevice::Pattern(SurfacePattern p, int baseLevel) {
  const int i = static_cast<int>(p);
  baseLevel = std::clamp(baseLevel, 0, 3);
  if (p == SurfacePattern::Plain) baseLevel = 0;  // one value everywhere: a single texel at every detail
  // get() empties the future, so valid() tells whether a generation is still to be collected.
  std::future<std::vector<uint8_t>>& next = patternTexels[i];
  if (!patterns[i]) {
    // The first use has nothing to show in the meantime, so it waits for the generation, or runs
    // it here if none was started.
    UploadPattern(p, next.valid() ? next.get() : GenerateSurfacePattern(p, kPatternSize), baseLevel);
  } else if (baseLevel < patternLevels[i]) {
    // The texels are not kept after an upload, so finer detail means generating the pattern again,
    // aside from the frame where the launch policy allows.
    if (!next.valid()) next = std::async(kPatternLaunch, GenerateSurfacePattern, p, kPatternSize);
    // Everything but a timeout counts: a deferred future never reports ready, and get() then runs
    // it on the spot.
    if (next.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) UploadPattern(p, next.get(), baseLevel);
  }
  // A texture made with 1 halving and asked for 3 starts at its mip level 2, which is 256 / 4 = 64
  // texels. Asked for 0 while the finer one is still being made, it gives -1, held at 0.
  int base = std::max(0, baseLevel - patternLevels[i]);
  glBindTexture(GL_TEXTURE_2D, patterns[i]);
  if (base != patternBase[i]) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, base);
    patternBase[i] = base;
  }
  return patterns[i];
}

// texels must be the full kPatternSize square, four bytes a texel; the halving is done here. The
// pattern's old texture is deleted, so a name returned earlier by Pattern may be dead afterwards.
void GlDevice::UploadPattern(SurfacePattern p, std::vector<uint8_t> texels, int level) {
  const int i = static_cast<int>(p);
  int size = kPatternSize;
  if (p == SurfacePattern::Plain) {
    texels.resize(4);
    size = 1;
  }
  // Level 2 goes from 512 to 256 to 128 texels a side.
  for (int l = 0; l < level && size > 1; ++l) {
    texels = HalveSurfacePattern(texels, size);
    size /= 2;
  }
  if (patterns[i]) glDeleteTextures(1, &patterns[i]);
  glGenTextures(1, &patterns[i]);
  glBindTexture(GL_TEXTURE_2D, patterns[i]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // The minifying filter below reads the whole mip chain, and Pattern picks its base level from
  // it.
  glGenerateMipmap(GL_TEXTURE_2D);
  SetTextureParams(GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT);
  patternLevels[i] = level;
  // A new texture starts at base level 0. Without the reset, Pattern would compare with the old
  // texture's value and could skip a call it needs.
  patternBase[i] = 0;
}

}  // namespace nl
