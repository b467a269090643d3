/*
 * Draws the built-in pictures from formulas. Small distance functions combine by minimum, maximum
 * and turning into shapes, and a table built on first use pairs each name and size with its
 * coverage function. The public list and the name lookup read a copy of the table's descriptions,
 * while RasterizeSprite samples the coverage itself, skipping flat blocks where it has a distance
 * to go by. The JSON reader checks names against the same list, so a name it accepts can be drawn.
 * The tables are constant statics, so pointers into them stay valid.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nl {

namespace {

// Shapes are signed distance functions on the unit square (0..1, y up): negative inside. Coverage of a
// pixel is its distance to the edge in pixels, clamped, which antialiases every edge by one pixel.
using Sdf = std::function<float(Vec2)>;

float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Sdf Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return Len(p - c) - r; };
}
// The stroke is centred on r: r 0.44 with thickness 0.08 covers the radii 0.40 to 0.48.
Sdf Ring(Vec2 c, float r, float thickness) {
  return [=](Vec2 p) { return std::fabs(Len(p - c) - r) - thickness * 0.5f; };
}
Sdf Box(Vec2 c, Vec2 half, float radius = 0) {
  return [=](Vec2 p) {
    // Measured from an inner box shrunk by radius, which is added back at the end, so rounding the
    // corners does not change the outer size. At the centre of a box with half 0.5 and radius 0.3,
    // q is -0.2 on both axes and the result is -0.2 - 0.3 = -0.5.
    Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    Vec2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(m) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}
Sdf Segment(Vec2 a, Vec2 b, float r) {
  return [=](Vec2 p) {
    Vec2 pa = p - a, ba = b - a;
    // The fraction of the way from a to b nearest to p; clamping it gives the line round caps. The
    // two ends must differ, or this divides by zero.
    float h = Clamp01(Dot2(pa, ba) / Dot2(ba, ba));
    return Len(pa - ba * h) - r;
  };
}
Sdf Polygon(std::vector<Vec2> v) {
  return [v](Vec2 p) {
    // Distances stay squared through the loop, so one square root at the end is enough.
    float d = Dot2(p - v[0], p - v[0]);
    float s = 1;
    // j trails i and starts at the last vertex, so the closing edge is covered too. Neighbouring
    // vertices must differ, since each edge's squared length is a divisor.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      Vec2 e = v[j] - v[i], w = p - v[i];
      Vec2 b = w - e * Clamp01(Dot2(w, e) / Dot2(e, e));
      d = std::min(d, Dot2(b, b));
      // Each edge crossed by a horizontal ray from p flips the sign, so an odd number of crossings
      // means inside, whichever way the vertices wind. Using >= at one end and < at the other
      // counts a vertex shared by two edges consistently.
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
// Taking the absolute distance leaves only a band centred on the old edge, half of the thickness
// on each side.
Sdf Shell(Sdf a, float thickness) {
  return [=](Vec2 p) { return std::fabs(a(p)) - thickness * 0.5f; };
}
Sdf Union(std::vector<Sdf> parts) {
  return [parts](Vec2 p) {
    // Larger than any distance on the unit square, so the first part always replaces it.
    float d = 1e9f;
    for (auto& s : parts) d = std::min(d, s(p));
    return d;
  };
}
// Negating b swaps its inside and outside, so the maximum is negative only inside a and outside b.
Sdf Minus(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
// The outward vector must have length 1 for the result to be a distance. With {-1, 0} the half to
// the right of the point is kept.
Sdf HalfPlane(Vec2 point, Vec2 outward) {  // inside is the side away from `outward`
  return [=](Vec2 p) { return Dot2(p - point, outward); };
}
Sdf Rotated(Sdf a, float degrees, Vec2 about = {0.5f, 0.5f}) {
  // The sample point is turned backwards, which turns the shape counter-clockwise by the given
  // degrees; -90 therefore makes the upward arrow point right.
  float r = -degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return [=](Vec2 p) {
    Vec2 q = p - about;
    return a(Vec2{c * q.x - s * q.y, s * q.x + c * q.y} + about);
  };
}

Sdf Arrow() {  // pointing up
  return Union({Polygon({{0.5f, 0.84f}, {0.78f, 0.52f}, {0.22f, 0.52f}}), Box({0.5f, 0.34f}, {0.09f, 0.2f})});
}
Sdf Speaker() {
  return Union({Box({0.26f, 0.5f}, {0.09f, 0.12f}, 0.02f),
                Polygon({{0.30f, 0.38f}, {0.50f, 0.18f}, {0.50f, 0.82f}, {0.30f, 0.62f}})});
}
Sdf Eye() {
  // The overlap of two large circles, one centred low and one high, is a lens from y 0.38 to 0.62.
  Sdf almond = Intersect(Circle({0.5f, 0.12f}, 0.5f), Circle({0.5f, 0.88f}, 0.5f));
  return Minus(almond, Ring({0.5f, 0.5f}, 0.13f, 0.07f));
}
Sdf Star(Vec2 c, float outer, float inner) {
  std::vector<Vec2> v;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, alternating between the two radii, starting with an outer one
    // at the top.
    float a = (90.0f + 36.0f * static_cast<float>(i)) * kDegToRad;
    float r = i % 2 ? inner : outer;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(v);
}
Sdf Gear() {
  std::vector<Sdf> parts{Circle({0.5f, 0.5f}, 0.28f)};
  // Each tooth spans y 0.70 to 0.86 before turning, so it sinks 0.08 into the disc, whose edge is
  // at 0.78, and leaves no gap. The hole is cut after the union so that it goes through
  // everything.
  for (int i = 0; i < 8; ++i) parts.push_back(Rotated(Box({0.5f, 0.78f}, {0.07f, 0.08f}, 0.02f), 45.0f * static_cast<float>(i)));
  return Minus(Union(parts), Circle({0.5f, 0.5f}, 0.11f));
}

struct Entry {
  SpriteInfo info;
  std::function<float(Vec2, float)> coverage;  // (point, pixels per unit) -> 0..1
  Sdf shape;  // the distance the coverage is made from; empty for soft sprites (glows, gradients)
};

// What Shape and Soft hand to the table: the coverage, and the distance behind it when there is
// one.
struct Shaped {
  std::function<float(Vec2, float)> coverage;
  Sdf shape;
};

// Every shape here moves no faster than the point does (a distance, or unions, cuts and turns of
// distances), so a block of pixels far from its edge lies wholly inside or outside it.
Shaped Shape(Sdf s) {
  // An edge through the pixel's centre gives 0.5; half a pixel inside gives 1 and half a pixel
  // outside gives 0. At 128 pixels per unit, a distance of 0.25 / 128 gives 0.25.
  return {[s](Vec2 p, float px) { return Clamp01(0.5f - s(p) * px); }, s};
}
// The empty shape makes RasterizeSprite work out every pixel, because a fade has no flat inside to
// skip.
Shaped Soft(std::function<float(Vec2, float)> f) { return {std::move(f), {}}; }

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> e;
    // Only the pointers to the name and description are stored, so both must outlive the table, as
    // string literals do.
    auto add = [&](const char* name, int size, float border, const char* what, Shaped f) {
      e.push_back({{name, size, border, what}, std::move(f.coverage), std::move(f.shape)});
    };
    add("rounded", 64, 24, "panel with rounded corners (sliced)", Shape(Box({0.5f, 0.5f}, {0.5f, 0.5f}, 0.3f)));
    add("roundedOutline", 64, 24, "outline of a rounded panel (sliced)",
        Shape(Shell(Box({0.5f, 0.5f}, {0.46f, 0.46f}, 0.28f), 0.07f)));
    // The border is half of the texture, so the corners meet in the middle and together hold the
    // whole circle.
    add("pill", 64, 32, "capsule with round ends (sliced)", Shape(Circle({0.5f, 0.5f}, 0.5f)));
    add("circle", 128, 0, "filled circle", Shape(Circle({0.5f, 0.5f}, 0.49f)));
    add("ring", 128, 0, "circle outline", Shape(Ring({0.5f, 0.5f}, 0.44f, 0.08f)));
    add("softCircle", 128, 0, "circle fading out to its edge (glows, the pad knob)", Soft([](Vec2 p, float) {
      // Scaled so that d is 1 at the texture's edge. Halfway out, d = 0.5 gives 1 - 0.25 = 0.75.
      float d = Len(p - Vec2{0.5f, 0.5f}) / 0.5f;
      return Clamp01(1.0f - d * d);
    }));
    add("gradient", 64, 0, "vertical gradient, opaque at the bottom",
        Soft([](Vec2 p, float) { return Clamp01(1.0f - p.y); }));
    add("iconPlay", 128, 0, "play triangle", Shape(Polygon({{0.32f, 0.2f}, {0.82f, 0.5f}, {0.32f, 0.8f}})));
    add("iconPause", 128, 0, "pause bars",
        Shape(Union({Box({0.36f, 0.5f}, {0.08f, 0.28f}, 0.03f), Box({0.64f, 0.5f}, {0.08f, 0.28f}, 0.03f)})));
    add("iconClose", 128, 0, "cross",
        Shape(Union({Segment({0.25f, 0.25f}, {0.75f, 0.75f}, 0.07f), Segment({0.25f, 0.75f}, {0.75f, 0.25f}, 0.07f)})));
    add("iconCheck", 128, 0, "check mark",
        Shape(Union({Segment({0.2f, 0.52f}, {0.42f, 0.3f}, 0.07f), Segment({0.42f, 0.3f}, {0.82f, 0.72f}, 0.07f)})));
    add("iconSettings", 128, 0, "gear", Shape(Gear()));
    // The half planes cut away the left part of each ring, leaving arcs that open towards the
    // speaker.
    add("iconSoundOn", 128, 0, "speaker with waves",
        Shape(Union({Speaker(), Intersect(Ring({0.5f, 0.5f}, 0.16f, 0.06f), HalfPlane({0.57f, 0.5f}, {-1, 0})),
                     Intersect(Ring({0.5f, 0.5f}, 0.3f, 0.06f), HalfPlane({0.6f, 0.5f}, {-1, 0}))})));
    add("iconSoundOff", 128, 0, "speaker crossed out",
        Shape(Union({Speaker(), Segment({0.62f, 0.38f}, {0.84f, 0.62f}, 0.05f),
                     Segment({0.62f, 0.62f}, {0.84f, 0.38f}, 0.05f)})));
    // The shackle is the part of a ring above y 0.56, exactly the top of the body (0.36 + 0.2), so
    // the two join without a gap.
    add("iconLock", 128, 0, "padlock",
        Shape(Union({Minus(Box({0.5f, 0.36f}, {0.26f, 0.2f}, 0.04f), Circle({0.5f, 0.38f}, 0.05f)),
                     Intersect(Ring({0.5f, 0.58f}, 0.16f, 0.07f), HalfPlane({0.5f, 0.56f}, {0, -1}))})));
    add("iconKey", 128, 0, "key",
        Shape(Union({Ring({0.3f, 0.5f}, 0.14f, 0.07f), Segment({0.44f, 0.5f}, {0.86f, 0.5f}, 0.045f),
                     Segment({0.74f, 0.5f}, {0.74f, 0.36f}, 0.045f), Segment({0.84f, 0.5f}, {0.84f, 0.39f}, 0.045f)})));
    add("iconStar", 128, 0, "star", Shape(Star({0.5f, 0.48f}, 0.42f, 0.18f)));
    add("iconArrowUp", 128, 0, "arrow up", Shape(Arrow()));
    add("iconArrowRight", 128, 0, "arrow right", Shape(Rotated(Arrow(), -90)));
    add("iconArrowDown", 128, 0, "arrow down", Shape(Rotated(Arrow(), 180)));
    add("iconArrowLeft", 128, 0, "arrow left", Shape(Rotated(Arrow(), 90)));
    add("iconGlobe", 128, 0, "globe (languages)",
        Shape(Union({Ring({0.5f, 0.5f}, 0.36f, 0.05f),
                     [](Vec2 p) {  // a meridian: an ellipse outline, half as wide as high
                       Vec2 q{(p.x - 0.5f) * 2.2f, p.y - 0.5f};
                       // Scaling x by 2.2 lets the distance grow up to 2.2 times faster than the
                       // point moves. Dividing brings it back to the pace that block skipping
                       // relies on; without it, blocks near the outline could be taken for flat.
                       return (std::fabs(Len(q) - 0.36f) - 0.05f) / 2.2f;
                     },
                     Segment({0.14f, 0.5f}, {0.86f, 0.5f}, 0.025f), Segment({0.2f, 0.68f}, {0.8f, 0.68f}, 0.022f),
                     Segment({0.2f, 0.32f}, {0.8f, 0.32f}, 0.022f)})));
    add("iconCoin", 128, 0, "gold coin", Shape(Minus(Circle({0.5f, 0.5f}, 0.38f), Ring({0.5f, 0.5f}, 0.28f, 0.04f))));
    add("iconMoon", 128, 0, "crescent moon (dark mode)",
        Shape(Minus(Circle({0.46f, 0.5f}, 0.34f), Circle({0.62f, 0.62f}, 0.28f))));
    add("iconMenu", 128, 0, "three lines",
        Shape(Union({Segment({0.24f, 0.3f}, {0.76f, 0.3f}, 0.05f), Segment({0.24f, 0.5f}, {0.76f, 0.5f}, 0.05f),
                     Segment({0.24f, 0.7f}, {0.76f, 0.7f}, 0.05f)})));
    add("iconEye", 128, 0, "eye", Shape(Eye()));
    // A band of half width 0.08 is cut from the eye before the 0.035 stroke is added, which leaves
    // a clear gap of 0.045 on both sides of the stroke.
    add("iconHide", 128, 0, "eye struck through (hide)",
        Shape(Union({Minus(Eye(), Segment({0.2f, 0.8f}, {0.8f, 0.2f}, 0.08f)),
                     Segment({0.22f, 0.78f}, {0.78f, 0.22f}, 0.035f)})));
    add("iconCrouch", 128, 0, "two chevrons down (crouch)",
        Shape(Union({Segment({0.26f, 0.66f}, {0.5f, 0.46f}, 0.05f), Segment({0.5f, 0.46f}, {0.74f, 0.66f}, 0.05f),
                     Segment({0.26f, 0.46f}, {0.5f, 0.26f}, 0.05f), Segment({0.5f, 0.26f}, {0.74f, 0.46f}, 0.05f)})));
    add("iconDoor", 128, 0, "door (open)",
        Shape(Union({Shell(Box({0.5f, 0.5f}, {0.22f, 0.34f}, 0.02f), 0.06f), Circle({0.62f, 0.48f}, 0.045f)})));
    add("iconTrap", 128, 0, "spring trap",
        Shape(Union({Segment({0.16f, 0.28f}, {0.84f, 0.28f}, 0.05f),
                     Intersect(Ring({0.5f, 0.28f}, 0.32f, 0.06f), HalfPlane({0.5f, 0.28f}, {0, -1})),
                     Polygon({{0.26f, 0.28f}, {0.34f, 0.28f}, {0.30f, 0.5f}}),
                     Polygon({{0.42f, 0.28f}, {0.50f, 0.28f}, {0.46f, 0.54f}}),
                     Polygon({{0.54f, 0.28f}, {0.62f, 0.28f}, {0.58f, 0.54f}}),
                     Polygon({{0.66f, 0.28f}, {0.74f, 0.28f}, {0.70f, 0.5f}})})));
    add("iconInfo", 128, 0, "information",
        Shape(Union({Ring({0.5f, 0.5f}, 0.38f, 0.06f), Circle({0.5f, 0.68f}, 0.05f),
                     Segment({0.5f, 0.3f}, {0.5f, 0.52f}, 0.045f)})));
    add("iconQuality", 128, 0, "gem (graphics quality)",
        Shape(Polygon({{0.5f, 0.16f}, {0.84f, 0.58f}, {0.68f, 0.78f}, {0.32f, 0.78f}, {0.16f, 0.58f}})));
    add("iconClock", 128, 0, "clock",
        Shape(Union({Ring({0.5f, 0.5f}, 0.36f, 0.06f), Segment({0.5f, 0.5f}, {0.5f, 0.74f}, 0.035f),
                     Segment({0.5f, 0.5f}, {0.66f, 0.42f}, 0.035f)})));
    add("iconShield", 128, 0, "shield (privacy)",
        Shape(Polygon({{0.5f, 0.14f}, {0.78f, 0.34f}, {0.8f, 0.76f}, {0.5f, 0.86f}, {0.2f, 0.76f}, {0.22f, 0.34f}})));
    add("iconWheel", 128, 0, "prize wheel", [] {
      std::vector<Sdf> parts{Ring({0.5f, 0.5f}, 0.38f, 0.06f), Circle({0.5f, 0.5f}, 0.07f)};
      // Each segment crosses the full diameter, so four of them, 45 degrees apart, make eight
      // spokes.
      for (int i = 0; i < 4; ++i)
        parts.push_back(Rotated(Segment({0.5f, 0.14f}, {0.5f, 0.86f}, 0.025f), 45.0f * static_cast<float>(i)));
      return Shape(Union(parts));
    }());
    add("iconVideo", 128, 0, "video (advert)",
        Shape(Minus(Box({0.5f, 0.5f}, {0.36f, 0.26f}, 0.06f),
                    Polygon({{0.42f, 0.36f}, {0.64f, 0.5f}, {0.42f, 0.64f}}))));
    add("iconHeart", 128, 0, "heart (rate)",
        Shape(Union({Circle({0.36f, 0.6f}, 0.17f), Circle({0.64f, 0.6f}, 0.17f),
                     Polygon({{0.2f, 0.56f}, {0.8f, 0.56f}, {0.5f, 0.18f}})})));
    return e;
  }();
  return entries;
}

}  // namespace

const std::vector<SpriteInfo>& BuiltInSprites() {
  static const std::vector<SpriteInfo> infos = [] {
    std::vector<SpriteInfo> v;
    // Keeps the table's order, which is also the order in the load error text.
    for (auto& e : Entries()) v.push_back(e.info);
    return v;
  }();
  return infos;
}

// Null for an unknown name and also for "", which has no entry; a caller that accepts plain
// rectangles must test for the empty name first.
const SpriteInfo* FindSprite(const std::string& name) {
  for (auto& i : BuiltInSprites())
    if (name == i.name) return &i;
  return nullptr;
}

SpriteBitmap RasterizeSprite(const std::string& name, bool skipFlatBlocks) {
  SpriteBitmap bm;
  if (name.empty()) {
    bm.width = bm.height = 1;
    bm.alpha = {255};
    return bm;
  }
  // Searches the full table instead of using FindSprite, because the drawing functions are not
  // part of SpriteInfo.
  const Entry* entry = nullptr;
  for (auto& e : Entries())
    if (name == e.info.name) entry = &e;
  if (!entry) return bm;
  int n = entry->info.size;
  bm.width = bm.height = n;
  bm.alpha.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
  float px = static_cast<float>(n);
  auto texel = [&](int x, int y) {
    // Samples at the pixel's centre: in a 64 pixel sprite, x = 0 is read at 0.5 / 64.
    Vec2 p{(static_cast<float>(x) + 0.5f) / px, (static_cast<float>(y) + 0.5f) / px};
    float c = entry->coverage(p, px);
    bm.alpha[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)] =
        static_cast<uint8_t>(std::lround(c * 255.0f));
  };
  // Blocks of 4 x 4 pixels whose centre lies further from the edge than the block reaches (plus the
  // edge's pixel of antialiasing and a margin for rounding) are wholly clear or solid: most of an icon.
  constexpr int kBlock = 4;
  // The outermost pixel centres of a block lie 1.5 pixels from its centre on each axis, about 2.12
  // diagonally. With the half pixel of antialiasing and the margin, reach is about 2.67.
  const float reach = 0.5f + std::sqrt(2.0f) * (kBlock - 1) * 0.5f + 0.05f;  // pixels
  for (int by = 0; by < n; by += kBlock)
    for (int bx = 0; bx < n; bx += kBlock) {
      const int x1 = std::min(n, bx + kBlock), y1 = std::min(n, by + kBlock);
      // Needs a real distance and a full block: the reach and the fill below both assume 4 x 4
      // pixels.
      if (skipFlatBlocks && entry->shape && x1 - bx == kBlock && y1 - by == kBlock) {
        Vec2 centre{(static_cast<float>(bx) + kBlock * 0.5f) / px, (static_cast<float>(by) + kBlock * 0.5f) / px};
        // In pixels, to compare with reach.
        float d = entry->shape(centre) * px;
        if (d > reach || d < -reach) {
          // Positive is outside, hence clear. Blocks within reach of the edge fall through to the
          // pixel loop.
          const uint8_t a = d > 0 ? 0 : 255;
          for (int y = by; y < y1; ++y)
            std::fill_n(bm.alpha.begin() + static_cast<long>(y) * n + bx, kBlock, a);
          continue;
        }
      }
      for (int y = by; y < y1; ++y)
        for (int x = bx; x < x1; ++x) texel(x, y);
    }
  return bm;
}

// The text is built once and kept in a static, so the returned pointer stays valid after the call.
// It reads: a sprite name ("" or one of "rounded", "roundedOutline" and so on.
const char* FieldTraits<Sprite>::Expected() {
  static const std::string s = [] {
    std::string r = "a sprite name (\"\" or one of";
    for (size_t i = 0; i < BuiltInSprites().size(); ++i) r += (i ? ", \"" : " \"") + std::string(BuiltInSprites()[i].name) + "\"";
    return r + ")";
  }();
  return s.c_str();
}

void FieldTraits<Sprite>::Read(const nlohmann::json& j, Sprite& s) {
  if (!j.is_string()) throw FieldError{"", Expected()};
  std::string name = j.get<std::string>();
  // Checked before the assignment, so a bad name throws and leaves s as it was. The empty name is
  // let through first because FindSprite does not know it.
  if (!name.empty() && !FindSprite(name)) throw FieldError{"", Expected()};
  s.name = name;
}

}  // namespace nl
