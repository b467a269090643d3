// The OpenGL backend: a forward renderer for GL 3.3 core and GLES 3.0 (through libepoxy). A GL context
// must be current (the platform makes one). Per frame: a shadow map from the sun, each camera into an
// offscreen target at the render scale (multisampled per the quality preset), resolve, bloom, composite
// into the final image at the screen size; overlays draw on the final image; then it is stretched over
// the window. The final image stays readable for screenshots until the next frame.
#pragma once

#include <memory>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/ProgramCacheStats.h"

namespace nl {

struct GlDevice;

class GlRenderBackend : public RenderBackend {
 public:
  // Null with `error` set when the context is unusable (too old, shaders do not compile).
  // `shaderCacheDir`: the folder the linked programs are kept in between launches (empty: none).
  static std::unique_ptr<GlRenderBackend> Create(std::string& error, const std::string& shaderCacheDir = {},
                                                 bool readableFrames = true);
  // From the next frame on (see RenderOptions::readableFrames).
  void SetReadableFrames(bool readable);
  ~GlRenderBackend() override;

  const char* Name() const override { return "gl"; }
  bool IsGpu() const override { return true; }
  std::string Describe() const override;
  // How the programs were made at start-up: from source or from the cache.
  const ProgramCacheStats& ShaderCacheStats() const;

  void RenderScene(const FramePlan& plan, RenderStats& stats) override;
  void BeginOverlays(const FramePlan& plan) override;
  void EndOverlays() override;
  void Finish(const FramePlan& plan) override;
  void ReleaseMesh(uint64_t meshId) override;
  bool KeepMesh(const MeshData& mesh) override;
  bool HoldMesh(const MeshData& mesh) override;

  TextureId CreateTexture(int width, int height, const uint8_t* pixels, const TextureOptions& o) override;
  bool UpdateTexture(TextureId id, int width, int height, const uint8_t* pixels) override;
  bool UpdateTextureRegion(TextureId id, int x, int y, int width, int height, const uint8_t* pixels) override;
  void DestroyTexture(TextureId id) override;
  bool TextureSize(TextureId id, int& width, int& height) const override;
  void DrawTriangles2D(TextureId texture, const Vertex2D* vertices, size_t count, RenderStats& stats) override;
  void SetClipRect(const Rect* rect) override;

  bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) override;
  bool SceneTargetSize(int& width, int& height) const override;

  void Shutdown() override;

 private:
  GlRenderBackend();
  std::unique_ptr<GlDevice> impl_;
};

}  // namespace nl
