// Fonts and rendered strings. One font family (the platform's FontFiles) draws Latin, Cyrillic, kana and
// kanji, Hangul and the no-break space. Strings are rendered by a FontRasterizer (SDL_ttf in
// engine/ui/ttf/) to coverage bitmaps (white, tinted when drawn) and cached by (style, pixel size, wrap
// width, alignment, text); the cache is evicted by bytes, least recently used first. Measuring uses the
// same rendering, so a measured size is exactly what is drawn; it needs no window or GL context. Main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/FontFiles.h"

namespace nl {

enum class FontStyle { Normal, Bold };
enum class TextHAlign { Left, Center, Right };

struct TextKey {
  std::string text;
  int pixelSize = 16;
  FontStyle style = FontStyle::Normal;
  int wrapWidth = 0;  // pixels; 0 breaks only at newlines
  TextHAlign align = TextHAlign::Left;
  bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
  size_t operator()(const TextKey& k) const;
};

// Row 0 is the top line of pixels; one coverage byte per pixel.
struct TextBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
  size_t Bytes() const { return alpha.size(); }
};

// Draws strings with a font library; behind Fonts, which caches what it draws.
class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  // False when the font file could not be opened (Error() says why).
  virtual bool Available() = 0;
  virtual const std::string& Error() const = 0;
  virtual int LineHeight(int pixelSize, FontStyle style) = 0;
  virtual bool HasGlyphs(const std::string& utf8) = 0;
  // The string's coverage bitmap; false when there is no font or nothing to draw.
  virtual bool Rasterize(const TextKey& key, TextBitmap& out) = 0;
};

class Fonts {
 public:
  // `rasterizer` null: nothing is available and every size is zero.
  explicit Fonts(std::unique_ptr<FontRasterizer> rasterizer);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // False when the font file could not be opened (Error() says why); measuring then returns zero sizes.
  bool Available() const;
  const std::string& Error() const;

  // The size of the rendered string in pixels (0 x 0 for an empty one).
  Vec2 Measure(const TextKey& key);
  Vec2 Measure(const std::string& text, int pixelSize, int wrapWidth = 0, FontStyle style = FontStyle::Normal) {
    return Measure(TextKey{text, pixelSize, style, wrapWidth, TextHAlign::Left});
  }
  int LineHeight(int pixelSize, FontStyle style = FontStyle::Normal);
  // The rendered string, from the cache or rendered now; nullptr for an empty string or no font. The
  // pointer stays valid until the next call that may render (eviction).
  const TextBitmap* Render(const TextKey& key);
  // True when every character of the text has a glyph in the font (no tofu boxes).
  bool HasGlyphs(const std::string& utf8);

  void SetCacheLimit(size_t bytes) { limit_ = bytes; Evict(); }
  size_t CachedBytes() const { return bytes_; }
  size_t CachedStrings() const { return lru_.size(); }

 private:
  void Evict();

  std::unique_ptr<FontRasterizer> rasterizer_;
  struct Cached {
    TextKey key;
    TextBitmap bitmap;
  };
  std::list<Cached> lru_;  // front: most recently used
  std::unordered_map<TextKey, std::list<Cached>::iterator, TextKeyHash> index_;
  std::unordered_map<TextKey, Vec2, TextKeyHash> sizes_;  // measured sizes, kept after eviction
  size_t bytes_ = 0;
  size_t limit_ = 24u << 20;
};

}  // namespace nl
