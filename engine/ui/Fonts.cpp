/*
 * Caches rendered strings in a list ordered by last use, with a hash index of iterators into it
 * and a running byte total; the three must change together. Measuring looks in a separate size
 * table first and renders only on a miss, so a size can outlive its bitmap.
 */
#include "engine/ui/Fonts.h"

namespace nl {

size_t TextKeyHash::operator()(const TextKey& k) const {
  size_t h = std::hash<std::string>{}(k.text);
  auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(k.pixelSize));
  mix(static_cast<size_t>(k.style));
  mix(static_cast<size_t>(k.wrapWidth));
  mix(static_cast<size_t>(k.align));
  return h;
}

Fonts::Fonts(std::unique_ptr<FontRasterizer> rasterizer) : rasterizer_(std::move(rasterizer)) {}

Fonts::~Fonts() {
  lru_.clear();
  index_.clear();
  rasterizer_.reset();  // its fonts close after the cached strings are gone
}

bool Fonts::Available() const { return rasterizer_ && rasterizer_->Available(); }

const std::string& Fonts::Error() const {
  static const std::string none = "no font library";
  return rasterizer_ ? rasterizer_->Error() : none;
}

int Fonts::LineHeight(int pixelSize, FontStyle style) {
  return rasterizer_ ? rasterizer_->LineHeight(pixelSize, style) : 0;
}

bool Fonts::HasGlyphs(const std::string& s) { return rasterizer_ && rasterizer_->HasGlyphs(s); }

Vec2 Fonts::Measure(const TextKey& key) {
  if (key.text.empty()) return {0, 0};
  auto s = sizes_.find(key);
  if (s != sizes_.end()) return s->second;
  const TextBitmap* bm = Render(key);
  return bm ? Vec2{static_cast<float>(bm->width), static_cast<float>(bm->height)} : Vec2{0, 0};
}

const TextBitmap* Fonts::Render(const TextKey& key) {
  if (key.text.empty() || !rasterizer_) return nullptr;
  auto it = index_.find(key);
  if (it != index_.end()) {
    // Splicing relinks the node without copying it, so the iterator in the index and the bitmap's
    // address stay valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return &it->second->bitmap;
  }
  Cached c;
  c.key = key;
  // A failure is not cached; the next call with this key tries again.
  if (!rasterizer_->Rasterize(key, c.bitmap)) return nullptr;
  sizes_[key] = {static_cast<float>(c.bitmap.width), static_cast<float>(c.bitmap.height)};
  bytes_ += c.bitmap.Bytes();
  lru_.push_front(std::move(c));
  index_[key] = lru_.begin();
  Evict();
  auto again = index_.find(key);
  return again == index_.end() ? nullptr : &again->second->bitmap;
}

void Fonts::Evict() {
  // Keep at least the newest string, whatever its size.
  while (bytes_ > limit_ && lru_.size() > 1) {
    Cached& last = lru_.back();
    bytes_ -= last.bitmap.Bytes();
    // Erased before the pop, because the key is a reference into the node being removed.
    index_.erase(last.key);
    lru_.pop_back();
  }
  // Sizes are dropped all at once; a string still in the list is then measured from its cached
  // bitmap.
  if (sizes_.size() > 4096) sizes_.clear();
}

}  // namespace nl
