// Draws the UI in the renderer's overlay pass, after the 3D picture, with the renderer's 2D helpers (so
// it works on its GL and null backends alike): every built-in sprite sits in one atlas texture, rendered
// strings get a texture each (kept by bytes, least recently used dropped first), and consecutive quads
// that share a texture and clip go out as one draw call. Hooks itself up when a Renderer is in the scene.
#pragma once

#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGeometry.h"

namespace nl {

class RenderUiRenderer : public UiRenderer, public RenderOverlay {
 public:
  static constexpr int kOverlayOrder = 100;  // over other overlays (debug text, fades of the renderer)

  bool Attach(Scene& scene, UiSystem& ui) override;
  bool WantsDrawList() const override { return false; }
  void Render(const UiDrawList&, Vec2, Fonts&) override {}
  void Shutdown() override;
  void DrawOverlay(Renderer& renderer, const OverlayViewport& viewport) override;
  bool CoversScreen(const OverlayViewport& viewport) override;

  size_t textTextureLimit = 32u << 20;  // bytes of text textures kept on the GPU

 private:
  struct Sprite {
    UvRect uv;
    float uvBorder = 0;
    const SpriteInfo* info = nullptr;
    int x = 0, y = 0;         // its cell in the atlas, gutter included
    bool drawn = false;       // rasterised into its cell yet
  };
  // The built-in sprites' atlas: its layout and its plain white texels when the first frame draws the
  // UI, each sprite's shape when a frame first draws it (the menu's first frame needs a fifth of them;
  // rasterising all took about 7 ms of it).
  struct AtlasLayout {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;  // a byte a pixel (TextureOptions::coverage), top row first: the white block
    UvRect white;
    std::map<std::string, Sprite> sprites;
  };
  static constexpr int kAtlasGutter = 2;
  static AtlasLayout MakeAtlas();
  // A sprite's cell: the shape plus a gutter that repeats its edge, top row first.
  static std::vector<uint8_t> SpriteCell(const SpriteInfo& info);
  void BuildAtlas(Renderer& r);
  void RasterizeIntoAtlas(Renderer& r, Sprite& s);  // its shape into its cell, the first time it is drawn
  TextureId TextTexture(Renderer& r, Fonts& fonts, const TextKey& key);
  void Flush(Renderer& r);

  Renderer* renderer_ = nullptr;
  UiSystem* ui_ = nullptr;
  TextureId atlas_ = 0;
  std::map<std::string, Sprite> sprites_;
  UvRect white_;
  struct TextTex {
    TextKey key;
    TextureId id = 0;
    size_t bytes = 0;
  };
  std::list<TextTex> texts_;  // front: most recently used
  std::unordered_map<TextKey, std::list<TextTex>::iterator, TextKeyHash> textIndex_;
  size_t textBytes_ = 0;

  // The batch being gathered.
  std::vector<Vertex2D> batch_;
  TextureId batchTexture_ = 0;
  std::optional<Rect> batchClip_;
};

}  // namespace nl
