// Plain types shared by the renderer's front and its backends: 2D drawing for overlays, textures,
// per-frame statistics.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace nl {

using TextureId = uint32_t;  // 0 means "no texture" (draws plain white, tinted)

// A vertex of 2D overlay geometry: screen pixels with the origin at the bottom-left, y up.
struct Vertex2D {
  Vec2 position;
  Vec2 uv;  // 0..1, v = 0 at the top row of the texture's pixels
  Color color = Color::White();
};

struct TextureOptions {
  bool linear = true;  // filtering when scaled; false for pixel art
  bool repeat = false; // wrap instead of clamping at the edges
  // One byte a texel, how much of it is covered, drawn white and tinted by the vertices (text and the
  // UI's shapes): a quarter of RGBA's memory. The pixels given are then those bytes, not RGBA.
  bool coverage = false;
};

// Counted every frame; read with Renderer::Stats() after the frame rendered.
struct RenderStats {
  int drawCalls = 0;          // every draw the GPU is asked for, of every kind below
  int shadowDrawCalls = 0;
  int meshDrawCalls = 0;      // opaque and transparent surfaces
  int particleDrawCalls = 0;
  int postDrawCalls = 0;      // bloom and the image composite
  int overlayDrawCalls = 0;   // UI and other 2D drawing
  int triangles = 0;          // of meshes, shadows included
  int views = 0;              // cameras drawn
  int culled = 0;             // surfaces skipped because no camera saw them
  int staticBatches = 0;      // merged static meshes alive
  int shadowBatches = 0;      // merged static shadow casters alive
  int movingGroups = 0;       // objects whose parts are merged (MovingGroups)
  int renderWidth = 0, renderHeight = 0;  // 3D image size this frame
};

}  // namespace nl
