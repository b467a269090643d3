// The interface between the renderer's front (which gathers cameras, lights, meshes and particles and
// culls them into a FramePlan) and a backend that draws the plan (GL) or only counts it (null). Not for
// game code.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"

namespace nl {

struct Material;
class MaterialLibrary;
class ParticleEffect;
class RenderOverlay;
class Renderer;

struct DrawItem {
  const MeshData* mesh = nullptr;
  Mat4 model;                 // identity for static batches (already in world space)
  int material = 0;           // index into the material library
  Color tint = Color::White();
  bool castShadows = true;
  bool transparent = false;
  bool doubleSided = false;
  bool shadowOnly = false;    // drawn in the shadow pass only (merged casters; the views skip it)
  Bounds bounds;              // world
};

struct ParticleDraw {
  const ParticleEffect* effect = nullptr;
  Vec3 offset;                // added to each particle position (effects in local space)
};

struct PointLightPlan {
  Vec3 position;
  Color color;    // premultiplied by intensity
  float range = 6;
};

struct ViewPlan {
  Mat4 view, projection;
  Vec3 eye;
  Vec3 right, up;            // camera axes in world space (particle billboards)
  Color clearColor;
  std::vector<uint32_t> opaque;       // indices into FramePlan::items, sorted by material
  std::vector<uint32_t> transparent;  // far to near
  std::vector<uint32_t> particles;    // indices into FramePlan::particles
  std::vector<PointLightPlan> pointLights;
  bool bloom = false;
  float bloomThreshold = 0.7f, bloomIntensity = 1.0f;
  int bloomIterations = 2;
};

struct ShadowPlan {
  bool enabled = false;
  Mat4 lightViewProjection;
  std::vector<uint32_t> casters;
  int mapSize = 1024;
  bool soft = false;
};

struct FramePlan {
  std::vector<DrawItem> items;
  std::vector<ParticleDraw> particles;
  std::vector<ViewPlan> views;
  ShadowPlan shadow;
  bool hasSun = false;
  Vec3 sunDirection{0, -1, 0};  // the way the light travels
  Color sunColor{0, 0, 0, 1};   // premultiplied by intensity
  RenderEnvironment environment;
  QualityPreset quality;
  int renderWidth = 1, renderHeight = 1;  // 3D image
  int screenWidth = 1, screenHeight = 1;  // final image (UI size)
  int drawableWidth = 1, drawableHeight = 1;  // window
  const MaterialLibrary* materials = nullptr;
  void Clear() {
    items.clear();
    particles.clear();
    views.clear();
    shadow.casters.clear();
    shadow.enabled = false;
    hasSun = false;
  }
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* Name() const = 0;
  virtual bool IsGpu() const = 0;

  // Draws the 3D part of the frame into the backend's final image (not yet shown).
  virtual void RenderScene(const FramePlan& plan, RenderStats& stats) = 0;
  // Prepares 2D drawing on the final image (screen pixels), for the overlays.
  virtual void BeginOverlays(const FramePlan& plan) = 0;
  virtual void EndOverlays() = 0;
  // Puts the final image on the window.
  virtual void Finish(const FramePlan& plan) = 0;
  virtual void ReleaseMesh(uint64_t meshId) = 0;
  // Asks the backend to keep its own copy of `mesh` as it is now (this id and version) until
  // ReleaseMesh(mesh.id) or an upload of another version. True when it holds that copy: the owner may
  // then drop the contents (MeshData::DropContents), must make them again before another version or a
  // draw of a mesh the backend no longer holds, and must release the mesh when it goes. A backend that
  // keeps no copies (null) says false, so its meshes keep their contents.
  virtual bool KeepMesh(const MeshData& /*mesh*/) { return false; }
  // KeepMesh for a mesh not drawn yet: the backend makes its copy now (a batch just built can go at
  // once instead of living beside all the others until the frame draws them). Needs the backend's
  // context, as drawing does.
  virtual bool HoldMesh(const MeshData& /*mesh*/) { return false; }

  // `pixels`: RGBA rows, or one byte a texel for a coverage texture (TextureOptions::coverage), top row first.
  virtual TextureId CreateTexture(int width, int height, const uint8_t* pixels, const TextureOptions& o) = 0;
  virtual bool UpdateTexture(TextureId id, int width, int height, const uint8_t* pixels) = 0;
  // Replaces the texels of one rectangle (`pixels` as above, `width` a row); false if it leaves the texture.
  virtual bool UpdateTextureRegion(TextureId id, int x, int y, int width, int height, const uint8_t* pixels) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  virtual bool TextureSize(TextureId id, int& width, int& height) const = 0;
  virtual void DrawTriangles2D(TextureId texture, const Vertex2D* vertices, size_t count, RenderStats& stats) = 0;
  virtual void SetClipRect(const Rect* rect) = 0;  // nullptr: no clipping

  // The final image of the last frame, top row first, RGBA. False when there is none (null backend).
  virtual bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  // The 3D image's pixels (before the composite), for tests of the render scale. False when none.
  virtual bool SceneTargetSize(int& width, int& height) const = 0;
  virtual std::string Describe() const { return Name(); }
  // Frees GPU objects while the context is still current (the renderer's shutdown).
  virtual void Shutdown() {}
};

}  // namespace nl
