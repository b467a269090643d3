/*
 * Stands in for drawing by walking the frame plan and counting what it would cost. Textures are
 * kept as sizes only; pixel data is ignored. RenderScene also remembers the render size, which
 * SceneTargetSize reports afterwards.
 */
#include "engine/render/null/NullRenderBackend.h"

#include "engine/render/ParticleEffect.h"

namespace nl {

// Adds to stats without clearing them. Shadow casters are counted once per plan, not once per
// view, and their triangles join the same total as the views' meshes.
void CountSceneDrawCalls(const FramePlan& plan, RenderStats& stats) {
  if (plan.shadow.enabled) {
    for (uint32_t i : plan.shadow.casters) {
      ++stats.shadowDrawCalls;
      stats.triangles += plan.items[i].mesh->TriangleCount();
    }
  }
  for (const ViewPlan& v : plan.views) {
    ++stats.views;
    for (const auto* list : {&v.opaque, &v.transparent})
      for (uint32_t i : *list) {
        ++stats.meshDrawCalls;
        stats.triangles += plan.items[i].mesh->TriangleCount();
      }
    for (uint32_t i : v.particles)
      if (plan.particles[i].effect->ParticleCount() > 0) ++stats.particleDrawCalls;
    // Bloom: bright pass, a horizontal and a vertical blur per iteration; then the composite.
    if (v.bloom) stats.postDrawCalls += 1 + 2 * v.bloomIterations;
    // The composite runs with or without bloom: three blur iterations make 1 + 6 + 1 = 8 calls, no
    // bloom makes 1.
    stats.postDrawCalls += 1;
  }
  // Adds the running category totals, so a second call on the same uncleared stats would count the
  // first plan again.
  stats.drawCalls += stats.shadowDrawCalls + stats.meshDrawCalls + stats.particleDrawCalls + stats.postDrawCalls;
}

void NullRenderBackend::RenderScene(const FramePlan& plan, RenderStats& stats) {
  sceneWidth_ = plan.renderWidth;
  sceneHeight_ = plan.renderHeight;
  CountSceneDrawCalls(plan, stats);
}

TextureId NullRenderBackend::CreateTexture(int width, int height, const uint8_t*, const TextureOptions&) {
  // Ids count up from 1 and are not reused after a destroy.
  TextureId id = next_++;
  textures_[id] = {width, height};
  return id;
}

bool NullRenderBackend::UpdateTexture(TextureId id, int width, int height, const uint8_t*) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return false;
  it->second = {width, height};
  return true;
}

bool NullRenderBackend::UpdateTextureRegion(TextureId id, int x, int y, int width, int height, const uint8_t*) {
  auto it = textures_.find(id);
  // A region may touch the edge: in a texture 64 wide, x 60 with width 4 fits, width 5 does not.
  return it != textures_.end() && x >= 0 && y >= 0 && x + width <= it->second.width && y + height <= it->second.height;
}

bool NullRenderBackend::TextureSize(TextureId id, int& width, int& height) const {
  auto it = textures_.find(id);
  if (it == textures_.end()) return false;
  width = it->second.width;
  height = it->second.height;
  return true;
}

void NullRenderBackend::DrawTriangles2D(TextureId, const Vertex2D*, size_t, RenderStats& stats) {
  ++stats.overlayDrawCalls;
  ++stats.drawCalls;
}

bool NullRenderBackend::SceneTargetSize(int& width, int& height) const {
  // Zero means no scene has been rendered yet; the outputs are left alone.
  if (sceneWidth_ == 0) return false;
  width = sceneWidth_;
  height = sceneHeight_;
  return true;
}

}  // namespace nl
