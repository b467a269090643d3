// Draws strings with SDL_ttf (HarfBuzz shaping built in), one TTF_Font per style, opened on first use
// and set to each text's pixel size as it is drawn: each open face parses the whole font file (the
// CJK collection is 19 MB), so a face per size held eight copies. Owned by Fonts; main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/ui/Fonts.h"

namespace nl {

class TtfFontRasterizer : public FontRasterizer {
 public:
  explicit TtfFontRasterizer(FontFiles files);
  ~TtfFontRasterizer() override;

  bool Available() override { return FaceFor(16, FontStyle::Normal) != nullptr; }
  const std::string& Error() const override { return error_; }
  int LineHeight(int pixelSize, FontStyle style) override;
  bool HasGlyphs(const std::string& utf8) override;
  bool Rasterize(const TextKey& key, TextBitmap& out) override;

 private:
  struct Face;
  Face* FaceFor(int pixelSize, FontStyle style);

  FontFiles files_;
  std::string error_;
  bool ttfInitialised_ = false;
  std::map<int, std::unique_ptr<Face>> faces_;  // by style
};

}  // namespace nl
