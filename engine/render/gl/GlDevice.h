// The GL state of the GL backend and the passes of the 3D picture: the programs, the meshes uploaded
// on first use (and kept by id while their version holds), the offscreen targets at the render size,
// the surface patterns, the 2D textures; a shadow pass from the sun, each camera's view with its
// particles, and the resolve, bloom and composite into the final image. Owned by GlRenderBackend; a GL
// context must be current on this thread.
#pragma once

#include <future>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/SurfacePatterns.h"
#include "engine/render/gl/GlObjects.h"
#include "engine/render/gl/ProgramCache.h"

namespace nl {

// A browser build has no threads: there each pattern is made when first uploaded.
#ifdef __EMSCRIPTEN__
constexpr auto kPatternLaunch = std::launch::deferred;
#else
constexpr auto kPatternLaunch = std::launch::async;
#endif

struct GlDevice {
  bool gles = false;
  bool released = false;
  static std::string GlString(GLenum name);  // GL_VERSION, GL_RENDERER, ...
  std::string shaderCacheDir;  // empty: no program cache
  ProgramCache programCache;
  Program lit, depth, particle, bright, blur, composite, overlay;
  GLuint emptyVao = 0;
  GLuint white = 0;
  GLuint noShadow = 0;
  // Each pattern's texture holds its mip chain from the finest level the texture detail draws
  // (`patternLevels`: the full chain's level at the texture's level 0), not the levels it drops: at
  // "Good" a quarter of the memory. A coarser detail later only moves the texture's base level.
  GLuint patterns[kSurfacePatternCount] = {};
  int patternLevels[kSurfacePatternCount] = {};
  int patternBase[kSurfacePatternCount] = {};  // the texture's GL_TEXTURE_BASE_LEVEL
  // The patterns' texels, generated on worker threads from the start: generating them one by one at
  // the first frame that needs them cost a launch about 0.2 s. A finer detail than uploaded makes them
  // again there, and the coarser texture is drawn until they are ready.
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
  bool readableFrames = true;
  bool direct = false;  // this frame's picture goes straight to the window: no final image
  GLuint Output() const { return direct ? 0 : final.fbo; }
  bool haveFrame = false;
  RenderStats* stats = nullptr;

  bool Init(std::string& error);
  // The overlay's program is linked with the device; the 3D picture's at the first frame that draws a
  // view (a first frame under an opaque fade draws none), once: a failure is reported and the 3D
  // picture stays black while the overlays still draw.
  bool LinkPrograms(std::string& error);
  bool EnsureScenePrograms();
  bool sceneProgramsLinked = false, sceneProgramsFailed = false;
  void CreateFixedObjects();
  void CreateStreamArrays();
  void Release();
  GpuMesh& Upload(const MeshData& mesh);
  void EnsureColorTarget(Target& t, int w, int h, int samples, bool withDepth);
  void EnsureShadowTarget(int size);
  GLuint Pattern(SurfacePattern p, int baseLevel);
  void UploadPattern(SurfacePattern p, std::vector<uint8_t> texels, int level);
  void DrawFullscreen(int& counter) {
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counter;
  }
  void ShadowPass(const FramePlan& plan);
  void View(const FramePlan& plan, const ViewPlan& view);
  void SetViewUniforms(const FramePlan& plan, const ViewPlan& view);
  void DrawItems(const FramePlan& plan, const std::vector<uint32_t>& list, int baseLevel, int& boundMaterial);
  void Particles(const FramePlan& plan, const ViewPlan& view);
  void Post(const FramePlan& plan, const ViewPlan& view);
};

}  // namespace nl
