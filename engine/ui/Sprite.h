// Pictures for Image widgets. The game has no image files: every picture is one of a small set of
// built-in shapes and icon glyphs, drawn procedurally as coverage masks and tinted by the image's colour.
// A level names one by string ("rounded", "circle", "iconSoundOn", ...); "" is a plain rectangle.
// Unknown names are load errors. Sliced sprites keep their corners when stretched (panels, pills).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace nl {

struct Sprite {
  std::string name;  // "" = plain rectangle
  bool operator==(const Sprite&) const = default;
  bool Empty() const { return name.empty(); }
};

struct SpriteInfo {
  const char* name;
  int size;       // square texture, pixels
  float border;   // sliced corner size in texture pixels (0: not meant for slicing)
  const char* what;
};

// Every built-in sprite, in a fixed order.
const std::vector<SpriteInfo>& BuiltInSprites();
const SpriteInfo* FindSprite(const std::string& name);

// A coverage mask, row 0 at the bottom (GL texture order), one byte per pixel.
struct SpriteBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
  uint8_t At(int x, int y) const { return alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};
// Draws a built-in sprite (empty bitmap for an unknown name; 1x1 opaque for ""). Without
// `skipFlatBlocks` every pixel is worked out on its own (the same bitmap, slower: for tests).
SpriteBitmap RasterizeSprite(const std::string& name, bool skipFlatBlocks = true);

template <>
struct FieldTraits<Sprite> {
  static constexpr bool kHasRefs = false;
  static const char* Expected();
  static void Read(const nlohmann::json& j, Sprite& s);
  static nlohmann::json Write(const Sprite& s) { return s.name; }
};

}  // namespace nl
