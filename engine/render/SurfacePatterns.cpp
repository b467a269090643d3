#include "engine/render/SurfacePatterns.h"

#include <algorithm>
#include <cmath>

namespace nl {

namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float Rand(int x, int y, uint32_t seed) { return static_cast<float>(Hash(x, y, seed) & 0xFFFFFF) / 16777215.0f; }

// std::floor without the library call it is on some targets; the coordinates here are small.
int FloorToInt(float v) {
  int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

// Value noise on a grid of `period` cells that wraps, so the pattern tiles.
float NoiseXY(float x, float y, int periodX, int periodY, uint32_t seed) {
  int x0 = FloorToInt(x), y0 = FloorToInt(y);
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // Neighbouring texels mostly fall in the same cell: its four corners are kept per grid (period and
  // seed) and hashed again only when the cell changes. Every period here is a power of two, so a mask
  // wraps as the remainder would, without its division.
  struct Cell {
    int periodX = 0, periodY = 0, x0 = 0, y0 = 0;
    uint32_t seed = 0;
    float a = 0, b = 0, c = 0, d = 0;
  };
  thread_local Cell cells[16];
  Cell& cell = cells[(seed * 7u + static_cast<uint32_t>(periodX) * 3u + static_cast<uint32_t>(periodY)) & 15u];
  if (cell.periodX != periodX || cell.periodY != periodY || cell.seed != seed || cell.x0 != x0 || cell.y0 != y0) {
    auto wrap = [](int v, int period) {
      return (period & (period - 1)) == 0 ? v & (period - 1) : ((v % period) + period) % period;
    };
    int xa = wrap(x0, periodX), xb = wrap(x0 + 1, periodX), ya = wrap(y0, periodY), yb = wrap(y0 + 1, periodY);
    cell = {periodX, periodY, x0, y0, seed, Rand(xa, ya, seed), Rand(xb, ya, seed), Rand(xa, yb, seed), Rand(xb, yb, seed)};
  }
  float a = cell.a, b = cell.b, c = cell.c, d = cell.d;
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Noise(float x, float y, int period, uint32_t seed) { return NoiseXY(x, y, period, period, seed); }

// Fractal noise at normalised coordinates u, v in [0, 1).
float Fbm(float u, float v, int basePeriod, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  int period = basePeriod;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * Noise(u * static_cast<float>(period), v * static_cast<float>(period), period, seed + static_cast<uint32_t>(o));
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  return sum / norm;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct Texel {
  float mix = 0, bright = 0.5f, shine = 0.5f;
};

Texel Wood(float u, float v) {
  // Planks 0.2 m wide along v, grain running along u; each plank has its own offset and shade.
  const int planks = 5;
  float pv = v * planks;
  int plank = static_cast<int>(std::floor(pv));
  float inPlank = pv - static_cast<float>(plank);
  float shift = Rand(plank, 7, 11);
  float grainU = u + shift;
  float warp = Fbm(grainU - std::floor(grainU), v, 4, 3, 3) * 0.6f;
  float rings = std::sin((v * planks * 8.0f + warp * 12.0f) * kPi);  // whole periods per tile: seamless
  float fibre = Fbm(grainU - std::floor(grainU), v, 32, 2, 5);
  Texel t;
  t.mix = std::clamp(0.35f + 0.35f * rings + 0.3f * (fibre - 0.5f), 0.0f, 1.0f);
  t.bright = 0.45f + 0.12f * (Rand(plank, 3, 17) - 0.5f) * 2 + 0.05f * (fibre - 0.5f);
  float edge = std::min(inPlank, 1 - inPlank) * 0.2f / planks;  // metres to the seam
  if (edge < 0.003f) t.bright *= 0.45f;                           // the dark gap between planks
  float along = grainU - std::floor(grainU);                      // each plank ends once a metre, staggered
  if (std::min(along, 1 - along) < 0.0025f) t.bright *= 0.55f;
  t.shine = 0.4f + 0.3f * fibre;
  // dust lying in broad drifts: paler and dull
  float dust = std::clamp((Fbm(u, v, 4, 2, 29) - 0.45f) * 3.0f, 0.0f, 1.0f);
  t.bright += 0.05f * dust;
  t.shine *= 1.0f - 0.7f * dust;
  return t;
}

Texel Plaster(float u, float v) {
  float broad = Fbm(u, v, 4, 4, 21);
  float fine = Fbm(u, v, 64, 2, 23);
  Texel t;
  t.mix = std::clamp((broad - 0.45f) * 1.6f, 0.0f, 1.0f) * 0.6f;  // faint damp patches
  t.bright = 0.5f + 0.08f * (fine - 0.5f) + 0.04f * (broad - 0.5f);
  t.shine = 0.15f;
  // old water stains: darker blotches with a darker tide line at their rim
  float damp = Fbm(u, v, 2, 3, 25);
  float inside = std::clamp((damp - 0.56f) * 12.0f, 0.0f, 1.0f);
  float rim = std::clamp(1.0f - std::abs(damp - 0.56f) * 60.0f, 0.0f, 1.0f);
  t.bright -= 0.16f * inside + 0.1f * rim;
  t.mix = std::max(t.mix, 0.7f * inside);
  return t;
}

Texel Tiles(float u, float v) {
  const int tiles = 4;  // 0.25 m tiles
  float tu = u * tiles, tv = v * tiles;
  int ix = static_cast<int>(std::floor(tu)), iy = static_cast<int>(std::floor(tv));
  float fu = tu - static_cast<float>(ix), fv = tv - static_cast<float>(iy);
  float grout = 0.035f;
  bool inGrout = fu < grout || fu > 1 - grout || fv < grout || fv > 1 - grout;
  Texel t;
  if (inGrout) {
    t.mix = 1;
    t.bright = 0.45f + 0.05f * Fbm(u, v, 32, 2, 31);
    t.shine = 0.05f;
  } else {
    float glaze = Fbm(u, v, 16, 2, 33);
    t.mix = 0.08f * Rand(ix & 3, iy & 3, 35);
    t.bright = 0.5f + 0.06f * (Rand(ix & 3, iy & 3, 37) - 0.5f) + 0.03f * (glaze - 0.5f);
    // A soft bevel darkens the rim of each tile.
    float rim = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv));
    if (rim < 0.08f) t.bright *= 0.9f + rim * 1.25f;
    t.shine = 0.9f;
  }
  return t;
}

Texel Metal(float u, float v) {
  float brushed = 0.6f * NoiseXY(u * 4, v * 128, 4, 128, 41) + 0.4f * NoiseXY(u * 8, v * 256, 8, 256, 42);  // streaks along u
  float blotch = Fbm(u, v, 4, 3, 43);
  float scratch = Rand(static_cast<int>(u * 512), static_cast<int>(v * 64), 45) > 0.995f ? 1.0f : 0.0f;
  Texel t;
  t.mix = std::clamp((blotch - 0.55f) * 2.0f, 0.0f, 1.0f);  // tarnish
  t.bright = 0.5f + 0.1f * (brushed - 0.5f) + 0.1f * scratch;
  t.shine = 0.8f - 0.5f * t.mix;
  return t;
}

}  // namespace

std::vector<uint8_t> GenerateSurfacePattern(SurfacePattern pattern, int size) {
  size = std::max(1, size);
  std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      Texel t;
      switch (pattern) {
        case SurfacePattern::Plain: break;
        case SurfacePattern::Wood: t = Wood(u, v); break;
        case SurfacePattern::Plaster: t = Plaster(u, v); break;
        case SurfacePattern::Tiles: t = Tiles(u, v); break;
        case SurfacePattern::Metal: t = Metal(u, v); break;
      }
      uint8_t* p = out.data() + (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
      p[0] = Byte(t.mix);
      p[1] = Byte(t.bright);
      p[2] = Byte(t.shine);
      p[3] = 255;
    }
  return out;
}

std::vector<uint8_t> HalveSurfacePattern(const std::vector<uint8_t>& texels, int size) {
  if (size <= 1) return texels;
  const int half = size / 2;
  const size_t stride = static_cast<size_t>(size) * 4;
  std::vector<uint8_t> out(static_cast<size_t>(half) * static_cast<size_t>(half) * 4);
  for (int y = 0; y < half; ++y)
    for (int x = 0; x < half; ++x) {
      const uint8_t* a = texels.data() + static_cast<size_t>(y) * 2 * stride + static_cast<size_t>(x) * 2 * 4;
      const uint8_t* b = a + stride;
      uint8_t* o = out.data() + (static_cast<size_t>(y) * static_cast<size_t>(half) + static_cast<size_t>(x)) * 4;
      for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
    }
  return out;
}

}  // namespace nl
