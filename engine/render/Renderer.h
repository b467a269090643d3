// The render subsystem (`scene.Get<Renderer>()`): draws every enabled camera's view of the scene, then
// the overlay passes (the UI) on top, into one final image that the platform shows and a screenshot
// reads. It owns the scene's lighting and fog (Environment()), the quality preset, the static batches
// and a count of draw calls per frame.
//
// Components register themselves while enabled (Camera, MeshRenderer, Light, ParticleEffect); static
// MeshRenderers are merged by material when the level has loaded, and the parts of each object that
// moves as a whole by material in its space (MovingGroups). Two backends: GL (a context must be
// current, from the platform) and null (no GPU: it counts what it would draw and keeps texture state).
//
// Overlays: anything that draws after the 3D pass (the UI library) implements RenderOverlay and adds
// itself with AddOverlay(pass, order); passes run in ascending order inside OnRender, with 2D helpers
// (textures from RGBA pixels, triangles and quads in screen pixels, clip rectangles) that work on
// both backends. A pass may also issue its own GL calls when Viewport().gpu is true.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"

namespace nl {

class Scene;
class Camera;
class ComponentRegistry;
class MeshRenderer;
class Light;
class ParticleEffect;
class Renderer;
class StaticBatches;
class MovingGroups;
struct Frustum;

struct OverlayViewport {
  int width = 0, height = 0;  // screen pixels the overlay draws in (origin bottom-left)
  bool gpu = false;           // a GL context is current and the final image is bound
};

class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void DrawOverlay(Renderer& renderer, const OverlayViewport& viewport) = 0;
  // Whether this pass will paint every pixel of the screen opaquely this frame (a fade at full black):
  // the 3D picture beneath could not be seen, and the renderer does not draw it. Asked before the 3D
  // pass of the frame, with the viewport the pass will draw in.
  virtual bool CoversScreen(const OverlayViewport& viewport) { return false; }
};

enum class RenderBackendKind { Auto, Gl, Null };

struct RenderOptions {
  RenderBackendKind backend = RenderBackendKind::Auto;  // Auto: GL when the platform has a context
  int qualityLevel = 3;
  int width = 1280, height = 720;  // screen size when the scene has no Platform
  std::string materialsFile;       // empty: the process-wide library (assets/materials/materials.json)
  float staticCellSize = 16.0f;    // metres: static batches are split on this grid so culling still helps
  float staticShadowCellSize = 16.0f;  // metres: the grid of the static shadow casters' batches
  std::string shaderCacheDir;      // GL programs kept here between launches (empty: compiled every launch)
  // Frames kept readable (ReadFrame, screenshots): drawn into an image of their own, then copied to the
  // window. Without, a window whose pixels are the screen's gets the picture directly: one full-screen
  // copy less a frame, and the image's memory.
  bool readableFrames = true;
};

class Renderer : public Subsystem {
 public:
  Renderer(std::unique_ptr<RenderBackend> backend, const RenderOptions& options);
  ~Renderer() override;

  // --- Quality ------------------------------------------------------------------------------------
  // Selects preset 0..5 (clamped). Changes that rebuild GPU targets happen at the next frame whatever
  // `applyExpensiveChanges` says; it is kept for the game's call.
  void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  int GetQualityLevel() const { return quality_; }
  const QualityPreset& Quality() const { return QualityPresetFor(quality_); }

  // --- Scene settings -----------------------------------------------------------------------------
  RenderEnvironment& Environment() { return environment_; }
  const RenderEnvironment& Environment() const { return environment_; }

  // --- Statistics ---------------------------------------------------------------------------------
  const RenderStats& Stats() const {  // of the last rendered frame
    Settle();
    return stats_;
  }
  int DrawCallsLastFrame() const { return Stats().drawCalls; }
  RenderBackend& Backend() { return *backend_; }
  bool IsGpu() const { return backend_->IsGpu(); }

  // --- Overlays and 2D ----------------------------------------------------------------------------
  void AddOverlay(RenderOverlay* pass, int order = 0);
  void RemoveOverlay(RenderOverlay* pass);
  const OverlayViewport& Viewport() const { return overlayViewport_; }
  TextureId CreateTexture(int width, int height, const uint8_t* pixels, const TextureOptions& options = {});
  bool UpdateTexture(TextureId id, int width, int height, const uint8_t* pixels);
  bool UpdateTextureRegion(TextureId id, int x, int y, int width, int height, const uint8_t* pixels);
  void DestroyTexture(TextureId id);
  bool TextureSize(TextureId id, int& width, int& height) const;
  // Only inside an overlay pass. Each call is one draw call.
  void DrawTriangles2D(TextureId texture, const Vertex2D* vertices, size_t count);
  void DrawQuad2D(TextureId texture, const Rect& pixels, const Color& tint = Color::White(),
                  const Rect& uv = {0, 0, 1, 1});
  // Clips 2D drawing to a screen rectangle; nested clips intersect. Pops must match pushes.
  void PushClipRect(const Rect& pixels);
  void PopClipRect();

  // --- Frame read-back ----------------------------------------------------------------------------
  // The last final image (3D and overlays), top row first, RGBA8. False on the null backend.
  bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) { return backend_->ReadFrame(rgba, width, height); }

  // --- Registration (components call these) -------------------------------------------------------
  void Register(Camera* c);
  void Unregister(Camera* c);
  void Register(MeshRenderer* r);
  void Unregister(MeshRenderer* r);
  void Register(Light* l);
  void Unregister(Light* l);
  void Register(ParticleEffect* p);
  void Unregister(ParticleEffect* p);

  // Builds the static batches now (OnLevelLoaded does it; tests may call it directly).
  void BuildStaticBatches(bool remakeNow = true);
  // The plan of the last frame (what was drawn, after culling).
  // On the null backend the plan (and the scene's part of Stats()) is made when first asked for after
  // the frame, from the scene as it is then: nothing draws it, so a frame nobody inspects costs nothing.
  const FramePlan& LastPlan() const {
    Settle();
    return plan_;
  }

  void OnLevelLoaded(Scene& scene) override;
  void OnAnimate(Scene& scene, float dt) override;
  void OnRender(Scene& scene) override;
  void OnShutdown(Scene& scene) override;

 private:
  // The frame plan, step by step.
  void BuildPlan(Scene& scene);
  void PlanScreen(Scene& scene);
  int PlanSurfaces();  // the live static batches
  Light* PlanSun();
  std::vector<Camera*> PlanViews(std::vector<char>& seen);  // the cameras drawn, in order
  void PlanLamps(ViewPlan& view, const Frustum& frustum) const;
  void PlanShadows(const Camera& top);
  void ScanScene(Scene& scene);
  void Settle() const;  // makes a plan the null backend put off
  // What an unbatched renderer's draw item was made from; remade when one of these changes.
  struct KeptItem {
    MeshRenderer* renderer = nullptr;
    uint32_t poseVersion = 0;
    uint64_t fieldKey = 0;
    Vec3 center;
    std::string materialName;
    const MaterialLibrary* library = nullptr;
    DrawItem item;
  };
  void RefreshItem(KeptItem& kept, const MaterialLibrary& lib);
  void RefreshBatches(const MaterialLibrary& lib);
  const MaterialLibrary& Library() const;

  std::unique_ptr<RenderBackend> backend_;
  RenderOptions options_;
  std::unique_ptr<StaticBatches> batches_;
  std::unique_ptr<MovingGroups> groups_;
  std::unique_ptr<MaterialLibrary> ownLibrary_;
  int quality_ = 3;
  RenderEnvironment environment_;
  RenderStats stats_;
  FramePlan plan_;
  OverlayViewport overlayViewport_;
  bool inOverlay_ = false;
  std::vector<Rect> clipStack_;

  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  // The registered renderers that are in no batch and no moving group, drawn one by one; remade when
  // any of those lists changes.
  std::vector<KeptItem> unbatched_;
  bool planPending_ = false;
  bool viewsCovered_ = false;  // an overlay hides the whole 3D picture this frame
  bool unbatchedStale_ = true;
  std::vector<Light*> lights_;
  std::vector<ParticleEffect*> particles_;
  std::vector<std::pair<int, RenderOverlay*>> overlays_;
  bool scanned_ = false;
  Scene* scene_ = nullptr;
};

// Quality helpers for game code; no-ops (level 0 read) without a renderer.
void SetQualityLevel(Scene& scene, int level, bool applyExpensiveChanges = true);
int GetQualityLevel(const Scene& scene);

}  // namespace nl
