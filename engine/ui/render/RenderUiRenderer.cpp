/*
 * Turns the UI's draw commands into textured triangles. Attach binds the object to a scene's
 * renderer, whose overlay pass then calls DrawOverlay; that picks a texture and uv rectangle per
 * command, filling the atlas and the text cache on demand, and gathers vertices in batch_ until
 * Flush sends them. Texture id 0 means none throughout, so a zero atlas_ is what triggers a build.
 */
#include "engine/ui/render/RenderUiRenderer.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"

namespace nl {

bool RenderUiRenderer::Attach(Scene& scene, UiSystem& ui) {
  Renderer* r = scene.Get<Renderer>();
  if (r == renderer_) return renderer_ != nullptr;
  if (renderer_) renderer_->RemoveOverlay(this);
  renderer_ = r;
  ui_ = &ui;
  // Texture ids belong to the renderer that made them, so none is carried over to the new one;
  // zero makes the next DrawOverlay build a fresh atlas.
  atlas_ = 0;
  sprites_.clear();
  texts_.clear();
  textIndex_.clear();
  textBytes_ = 0;
  if (renderer_) renderer_->AddOverlay(this, kOverlayOrder);
  return renderer_ != nullptr;
}

void RenderUiRenderer::Shutdown() {
  // The renderer frees its textures itself when it shuts down; only stop being called.
  if (renderer_) renderer_->RemoveOverlay(this);
  renderer_ = nullptr;
}

RenderUiRenderer::AtlasLayout RenderUiRenderer::MakeAtlas() {
  // Cells of each sprite plus a 2-pixel gutter that repeats its edge, so filtering never bleeds. The
  // width is not a power of two, like the texts' textures: a software driver (llvmpipe) compiles its
  // drawing code per kind of texture, and one kind less took 60 ms off a first start's first frame.
  constexpr int kWidth = 1020;
  AtlasLayout a;
  int x = 0, y = 0, rowHeight = 0;
  // Fills rows from left to right: after the 8-wide white cell, fourteen 68-wide cells reach x =
  // 960, and the next (1028 > 1020) starts a new row at y = 68. A single cell must fit within the
  // width.
  auto place = [&](int size) {
    int cell = size + 2 * kAtlasGutter;
    if (x + cell > kWidth) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    int at = x;
    x += cell;
    rowHeight = std::max(rowHeight, cell);
    return at;
  };
  int whiteX = place(4), whiteY = y;
  for (const SpriteInfo& info : BuiltInSprites()) {
    Sprite s;
    s.info = &info;
    s.x = place(info.size);
    s.y = y;
    a.sprites[info.name] = s;
  }
  a.width = kWidth;
  a.height = y + rowHeight;
  a.coverage.assign(static_cast<size_t>(kWidth) * static_cast<size_t>(a.height), 0);
  // The white cell is filled gutter and all, so a filtered sample at its centre (4, 4) reads only
  // 255.
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) a.coverage[static_cast<size_t>(whiteY + j) * kWidth + static_cast<size_t>(whiteX + i)] = 255;
  float fw = static_cast<float>(kWidth), fh = static_cast<float>(a.height);
  float wu = (static_cast<float>(whiteX) + 4) / fw, wv = (static_cast<float>(whiteY) + 4) / fh;
  a.white = {wu, wv, wu, wv};
  for (auto& [name, s] : a.sprites) {
    const int n = s.info->size, g = kAtlasGutter;
    s.uv = {static_cast<float>(s.x + g) / fw, static_cast<float>(s.y + g) / fh, static_cast<float>(s.x + g + n) / fw,
            static_cast<float>(s.y + g + n) / fh};
    // A border of 12 on a 32-pixel sprite gives 0.375; the cap at half keeps opposite borders from
    // overlapping.
    s.uvBorder = std::min(0.5f, s.info->border / static_cast<float>(n));
  }
  return a;
}

std::vector<uint8_t> RenderUiRenderer::SpriteCell(const SpriteInfo& info) {
  const SpriteBitmap bm = RasterizeSprite(info.name);
  const int n = info.size, g = kAtlasGutter, c = n + 2 * g;
  std::vector<uint8_t> cell(static_cast<size_t>(c) * static_cast<size_t>(c));
  for (int j = -g; j < n + g; ++j)
    for (int i = -g; i < n + g; ++i) {
      // For n = 4, i = -2 and -1 read column 0, and i = 4 and 5 read column 3.
      int sx = std::clamp(i, 0, n - 1), sy = std::clamp(j, 0, n - 1);
      // Bitmaps start at the bottom row, the atlas at the top.
      cell[static_cast<size_t>(g + n - 1 - j) * c + static_cast<size_t>(g + i)] = bm.At(sx, sy);
    }
  return cell;
}

void RenderUiRenderer::BuildAtlas(Renderer& r) {
  AtlasLayout a = MakeAtlas();
  atlas_ = r.CreateTexture(a.width, a.height, a.coverage.data(), {.coverage = true});
  white_ = a.white;
  sprites_ = std::move(a.sprites);
}

void RenderUiRenderer::RasterizeIntoAtlas(Renderer& r, Sprite& s) {
  const int c = s.info->size + 2 * kAtlasGutter;
  r.UpdateTextureRegion(atlas_, s.x, s.y, c, c, SpriteCell(*s.info).data());
  s.drawn = true;
}

TextureId RenderUiRenderer::TextTexture(Renderer& r, Fonts& fonts, const TextKey& key) {
  auto it = textIndex_.find(key);
  if (it != textIndex_.end()) {
    // splice moves the node without invalidating iterators, so the entry in textIndex_ still
    // points at it.
    texts_.splice(texts_.begin(), texts_, it->second);
    return it->second->id;
  }
  const TextBitmap* bm = fonts.Render(key);
  // 0 makes DrawOverlay skip the text; nothing is cached, so the next request tries again.
  if (!bm || bm->width <= 0 || bm->height <= 0) return 0;
  TextTex t{key, r.CreateTexture(bm->width, bm->height, bm->alpha.data(), {.coverage = true}), bm->alpha.size()};
  if (!t.id) return 0;
  textBytes_ += t.bytes;
  texts_.push_front(t);
  textIndex_[key] = texts_.begin();
  // The size check keeps the string just added even when it alone exceeds the limit, since its id
  // is about to be returned.
  while (textBytes_ > textTextureLimit && texts_.size() > 1) {
    TextTex& last = texts_.back();
    r.DestroyTexture(last.id);
    textBytes_ -= last.bytes;
    // last refers into the list, so its key is used before pop_back destroys the node.
    textIndex_.erase(last.key);
    texts_.pop_back();
  }
  return t.id;
}

void RenderUiRenderer::Flush(Renderer& r) {
  if (batch_.empty()) return;
  if (batchClip_) r.PushClipRect(*batchClip_);
  r.DrawTriangles2D(batchTexture_, batch_.data(), batch_.size());
  if (batchClip_) r.PopClipRect();
  batch_.clear();
}

bool RenderUiRenderer::CoversScreen(const OverlayViewport& viewport) {
  if (!ui_) return false;
  const Vec2 screen{static_cast<float>(viewport.width), static_cast<float>(viewport.height)};
  for (const UiDrawCommand& cmd : ui_->BuildDrawList())  // built once a frame: the overlay reuses it
    if (cmd.CoversScreen(screen)) return true;
  return false;
}

void RenderUiRenderer::DrawOverlay(Renderer& r, const OverlayViewport&) {
  if (!ui_) return;
  if (!atlas_) BuildAtlas(r);
  const UiDrawList& list = ui_->BuildDrawList();
  std::vector<UiVertex> verts;
  batch_.clear();
  for (const UiDrawCommand& cmd : list) {
    TextureId tex = atlas_;
    // An image with no sprite, or an unknown one, keeps these white texels and comes out in plain
    // colour.
    UvRect uv = white_;
    float uvBorder = 0;
    if (cmd.kind == UiDrawCommand::Kind::Text) {
      tex = TextTexture(r, ui_->GetFonts(), cmd.text);
      if (!tex) continue;
      uv = {0, 0, 1, 1};
    } else if (cmd.kind == UiDrawCommand::Kind::Image && !cmd.sprite.empty()) {
      auto s = sprites_.find(cmd.sprite);
      if (s != sprites_.end()) {
        if (!s->second.drawn) RasterizeIntoAtlas(r, s->second);  // before the batch using it is flushed
        uv = s->second.uv;
        uvBorder = s->second.uvBorder;
      }
    }
    // Only neighbours are merged, as the order of commands decides what lies on top: atlas, text,
    // atlas makes three draws. For the first command the batch is empty and Flush does nothing.
    if (tex != batchTexture_ || cmd.clip != batchClip_) {
      Flush(r);
      batchTexture_ = tex;
      batchClip_ = cmd.clip;
    }
    verts.clear();
    Tessellate(cmd, uv, uvBorder, verts);
    for (const UiVertex& v : verts) batch_.push_back({v.position, v.uv, v.color});
  }
  Flush(r);
}

}  // namespace nl
