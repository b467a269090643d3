/*
 * Turns a label's settings into a TextKey and measures it with the scene's fonts. KeyAt is the
 * shared step: it scales the font size to pixels, sets the wrap width and, with best fit, searches
 * for a smaller size. FittedFontSize and Fits call it at scale 1, where pixels equal canvas units.
 * PreferredSize builds its own key and so leaves best fit out.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace nl {

Fonts& FontsOf(const Scene& scene) {
  if (UiSystem* ui = scene.Get<UiSystem>()) return ui->GetFonts();
  static Fonts shared(nullptr);  // no UI subsystem: nothing to measure with
  return shared;
}

TextKey Text::KeyAt(float scale, float rectW, float rectH, Fonts& fonts) const {
  TextKey key;
  key.text = text;
  key.style = fontStyle;
  key.align = HorizontalOf(alignment);
  // 0 stands for no wrapping, so a wrapped label in a rectangle narrower than one pixel is held at
  // 1.
  key.wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(rectW))) : 0;
  key.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
  if (!bestFit || text.empty()) return key;
  auto fits = [&](int px) {
    TextKey k = key;
    k.pixelSize = px;
    Vec2 s = fonts.Measure(k);
    // Half a pixel of slack absorbs rounding; a wrapped text is judged by its height alone.
    return s.y <= rectH + 0.5f && (wrap || s.x <= rectW + 0.5f);
  };
  int lo = std::max(1, static_cast<int>(std::lround(static_cast<float>(minFontSize) * scale)));
  int hi = key.pixelSize;
  if (lo >= hi || fits(hi)) return key;
  // The largest size that fits, by bisection (sizes that fit form a prefix); at worst the minimum.
  while (lo < hi) {
    // Rounding up guarantees progress: with lo 10 and hi 11, mid is 11, while rounding down would
    // give 10 again and never end.
    int mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  key.pixelSize = lo;
  return key;
}

Vec2 Text::PreferredSize() const {
  Fonts& fonts = FontsOf(GetScene());
  UiLayout l = LayoutOf(Object());
  TextKey key;
  key.text = text;
  key.style = fontStyle;
  key.align = HorizontalOf(alignment);
  key.pixelSize = std::max(1, fontSize);
  key.wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(l.rect.width))) : 0;
  return fonts.Measure(key);
}

int Text::FittedFontSize() const {
  UiLayout l = LayoutOf(Object());
  return KeyAt(1, l.rect.width, l.rect.height, FontsOf(GetScene())).pixelSize;
}

bool Text::Fits() const {
  UiLayout l = LayoutOf(Object());
  Fonts& fonts = FontsOf(GetScene());
  TextKey key = KeyAt(1, l.rect.width, l.rect.height, fonts);
  Vec2 s = fonts.Measure(key);
  return s.y <= l.rect.height + 0.5f && s.x <= l.rect.width + 0.5f;
}

}  // namespace nl
