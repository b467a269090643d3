// The renderer's backend without a GPU (headless runs, most tests): it counts the draw calls the GL
// backend would make for the same plan and keeps texture state, so tests can assert on both.
#pragma once

#include <map>

#include "engine/render/RenderBackend.h"

namespace nl {

class NullRenderBackend : public RenderBackend {
 public:
  const char* Name() const override { return "null"; }
  bool IsGpu() const override { return false; }
  void RenderScene(const FramePlan& plan, RenderStats& stats) override;
  void BeginOverlays(const FramePlan&) override {}
  void EndOverlays() override {}
  void Finish(const FramePlan&) override {}
  void ReleaseMesh(uint64_t) override {}

  TextureId CreateTexture(int width, int height, const uint8_t* pixels, const TextureOptions& o) override;
  bool UpdateTexture(TextureId id, int width, int height, const uint8_t* pixels) override;
  bool UpdateTextureRegion(TextureId id, int x, int y, int width, int height, const uint8_t* pixels) override;
  void DestroyTexture(TextureId id) override { textures_.erase(id); }
  bool TextureSize(TextureId id, int& width, int& height) const override;
  void DrawTriangles2D(TextureId texture, const Vertex2D* vertices, size_t count, RenderStats& stats) override;
  void SetClipRect(const Rect*) override {}
  bool ReadFrame(std::vector<uint8_t>&, int&, int&) override { return false; }
  bool SceneTargetSize(int& width, int& height) const override;

  int LiveTextures() const { return static_cast<int>(textures_.size()); }

 private:
  struct Texture {
    int width, height;
  };
  std::map<TextureId, Texture> textures_;
  TextureId next_ = 1;
  int sceneWidth_ = 0, sceneHeight_ = 0;
};

// The draw calls a plan's 3D part costs. The GL backend counts the calls it really makes; a test holds
// the two to the same figure.
void CountSceneDrawCalls(const FramePlan& plan, RenderStats& stats);

}  // namespace nl
