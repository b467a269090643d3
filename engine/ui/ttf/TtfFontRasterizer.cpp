/*
 * Turns strings into 8-bit coverage bitmaps and answers questions about glyphs and line height.
 * LineHeight, HasGlyphs and Rasterize all go through FaceFor, which starts SDL_ttf, opens the
 * style's font and sets the wanted size. The face it returns is shared by all sizes of that style,
 * so it must be used before FaceFor is asked for the style at another size. A failed start or open
 * is remembered per style, with its message in error_.
 */
#include "engine/ui/ttf/TtfFontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace nl {

struct TtfFontRasterizer::Face {
  TTF_Font* font = nullptr;
  int pixelSize = 0;  // the size it is set to now
  ~Face() {
    if (font) TTF_CloseFont(font);
  }
};

TtfFontRasterizer::TtfFontRasterizer(FontFiles files) : files_(std::move(files)) {}

TtfFontRasterizer::~TtfFontRasterizer() {
  faces_.clear();  // fonts close before TTF_Quit
  if (ttfInitialised_) TTF_Quit();
}

TtfFontRasterizer::Face* TtfFontRasterizer::FaceFor(int pixelSize, FontStyle style) {
  if (pixelSize < 1) pixelSize = 1;
  const int key = static_cast<int>(style);
  auto it = faces_.find(key);
  if (it != faces_.end()) {
    Face* f = it->second.get();
    // A face without a font marks an earlier failure; the file is not tried again for this style.
    if (!f->font) return nullptr;
    // Opening a font at a size and setting an open one to it take the same path in SDL_ttf; only the
    // glyph cache starts again.
    if (f->pixelSize != pixelSize) {
      if (TTF_SetFontSize(f->font, pixelSize) != 0) return nullptr;
      f->pixelSize = pixelSize;
    }
    return f;
  }
  if (!ttfInitialised_) {
    if (TTF_Init() != 0) {
      error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
      faces_[key] = std::make_unique<Face>();
      return nullptr;
    }
    ttfInitialised_ = true;
  }
  const std::string& path = style == FontStyle::Bold ? files_.bold : files_.regular;
  auto face = std::make_unique<Face>();
  face->font = TTF_OpenFontIndex(path.c_str(), pixelSize, files_.face);
  // Bold text still shows, in the regular face, when the bold file cannot be opened.
  if (!face->font && style == FontStyle::Bold) face->font = TTF_OpenFontIndex(files_.regular.c_str(), pixelSize, files_.face);
  if (!face->font) error_ = path + ": cannot open the font: " + TTF_GetError();
  face->pixelSize = pixelSize;
  Face* raw = face.get();
  faces_[key] = std::move(face);
  return raw->font ? raw : nullptr;
}

int TtfFontRasterizer::LineHeight(int pixelSize, FontStyle style) {
  Face* f = FaceFor(pixelSize, style);
  return f ? TTF_FontLineSkip(f->font) : 0;
}

bool TtfFontRasterizer::HasGlyphs(const std::string& s) {
  // The size does not change which characters a font covers, so any would do; the bold font is not
  // asked.
  Face* f = FaceFor(16, FontStyle::Normal);
  if (!f) return false;
  // Decode UTF-8 by hand; invalid bytes count as missing glyphs.
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
    else return false;
    if (i + static_cast<size_t>(n) > s.size()) return false;
    // Each further byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(n);
    if (cp == '\n' || cp == '\r' || cp == '\t') continue;
    if (!TTF_GlyphIsProvided32(f->font, cp)) return false;
  }
  return true;
}

bool TtfFontRasterizer::Rasterize(const TextKey& key, TextBitmap& out) {
  if (key.text.empty()) return false;
  Face* f = FaceFor(key.pixelSize, key.style);
  if (!f) return false;
  int align = key.align == TextHAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
              : key.align == TextHAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT;
  // The alignment stays on the shared font after a call, so it is set for each text, left
  // included.
  TTF_SetFontWrappedAlign(f->font, align);
  SDL_Color white{255, 255, 255, 255};
  // A wrap width of 0 breaks only at newlines; a negative one is raised to 0, as the cast would
  // turn it into a huge width.
  SDL_Surface* surf =
      TTF_RenderUTF8_Blended_Wrapped(f->font, key.text.c_str(), white, static_cast<Uint32>(std::max(0, key.wrapWidth)));
  if (!surf) return false;
  out.width = surf->w;
  out.height = surf->h;
  out.alpha.resize(static_cast<size_t>(surf->w) * static_cast<size_t>(surf->h));
  // The shift by 24 below needs alpha in the top byte, which ARGB8888 guarantees.
  SDL_Surface* argb = surf->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surf
                          : SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb) {
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
      // pitch counts bytes and may exceed four per pixel, so the row is found from the byte
      // pointer.
      const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w; ++x)
        out.alpha[static_cast<size_t>(y) * static_cast<size_t>(argb->w) + static_cast<size_t>(x)] =
            static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    if (argb != surf) SDL_FreeSurface(argb);
  }
  SDL_FreeSurface(surf);
  return true;
}

}  // namespace nl
