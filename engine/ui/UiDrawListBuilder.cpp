/*
 * Walks a canvas's object tree and appends draw commands in painting order, carrying the layout
 * and clip rectangle down the recursion. AddLayer stores the layer name, screen size and focused
 * field that the later steps read, then starts Visit. Visit emits an object, narrows the clip for
 * its children and adds the caret last. The two UiDrawCommand queries at the top work on finished
 * commands and need no builder state.
 */
#include "engine/ui/UiDrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace nl {

Rect UiDrawCommand::Bounds() const {
  UiLayout l;
  l.toPixels = toPixels;
  l.rect = rect;
  return l.ScreenBounds();
}

bool UiDrawCommand::CoversScreen(Vec2 screen) const {
  if (kind != Kind::Image || !sprite.empty() || type != ImageType::Simple || color.a < 1.0f) return false;
  if (clip && (clip->x > 0 || clip->y > 0 || clip->x + clip->width < screen.x || clip->y + clip->height < screen.y))
    return false;
  const Vec2 c0 = Corner(0), c1 = Corner(1), c2 = Corner(2), c3 = Corner(3);
  const float e = 1e-3f;  // upright: no turn, no shear
  // A turned or sheared quad has to be refused here, because the minimum and maximum taken below
  // describe the real area only when the edges are parallel to the screen's.
  if (std::fabs(c0.y - c1.y) > e || std::fabs(c2.y - c3.y) > e || std::fabs(c0.x - c3.x) > e || std::fabs(c1.x - c2.x) > e)
    return false;
  // Pixels are covered by their centres.
  const float x0 = std::min(c0.x, c1.x), x1 = std::max(c0.x, c1.x), y0 = std::min(c0.y, c3.y), y1 = std::max(c0.y, c3.y);
  // A pixel's centre lies half a pixel in, so a gap of a quarter pixel still covers it: on a
  // screen 1080 wide, x1 = 1079.75 passes because the last centre is at 1079.5.
  return x0 <= 0.25f && y0 <= 0.25f && x1 >= screen.x - 0.25f && y1 >= screen.y - 0.25f;
}

void UiDrawListBuilder::AddLayer(Canvas& canvas, Vec2 screen, InputField* focused) {
  layer_ = &canvas.Object().Name();
  screen_ = screen;
  focused_ = focused;
  Visit(canvas.Object(), CanvasLayout(canvas, screen), std::nullopt);
}

void UiDrawListBuilder::Visit(SceneObject& o, const UiLayout& l, std::optional<Rect> clip) {
  // Depth first, parents before children; nested layers draw on their own.
  Emit(o, l, clip);
  std::optional<Rect> childClip = clip;
  // Only the children get the narrower clip; the masked object's own graphics and caret keep the
  // one from above.
  if (o.GetComponent<RectMask>()) childClip = IntersectClip(clip, l.ScreenBounds());
  for (SceneObject* child : o.Children()) {
    if (!child->ActiveSelf() || child->IsBeingDestroyed() || child->GetComponent<Canvas>()) continue;
    Visit(*child, ChildLayout(*child, l), childClip);
  }
  // Comes after the children so that the caret lands over a text held in a child object.
  if (focused_ && &focused_->Object() == &o) EmitCaret(*focused_, l, clip);
}

void UiDrawListBuilder::Emit(SceneObject& o, const UiLayout& layout, std::optional<Rect> clip) {
  // These updates get a pass of their own, so a graphic listed before its Selectable is still
  // emitted after the tint update.
  for (auto& c : o.Components()) {
    if (auto* s = dynamic_cast<ScrollRect*>(c.get()); s && s->IsActiveAndEnabled()) s->Sync();
    if (auto* s = dynamic_cast<Selectable*>(c.get())) s->UpdateTint();
  }
  for (auto& c : o.Components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->Enabled()) continue;
    UiDrawCommand cmd;
    cmd.object = o.Name();
    cmd.layer = *layer_;
    cmd.toPixels = layout.toPixels;
    cmd.rect = layout.rect;
    cmd.color = g->FinalColor();
    cmd.clip = clip;
    if (auto* img = dynamic_cast<Image*>(g)) {
      if (img->HasBackdrop() && layout.canvas)
        list_.push_back(BackdropCommand(*img, CanvasLayout(*layout.canvas, screen_), *layer_));
      cmd.kind = UiDrawCommand::Kind::Image;
      cmd.sprite = img->sprite.name;
      cmd.type = img->type;
      if (img->type == ImageType::Simple && img->preserveAspect && !img->sprite.Empty()) {
        // Takes the largest centred square: a 200 by 100 rectangle becomes 100 by 100, moved 50 to
        // the right.
        float side = std::min(cmd.rect.width, cmd.rect.height);
        cmd.rect = {cmd.rect.x + (cmd.rect.width - side) / 2, cmd.rect.y + (cmd.rect.height - side) / 2, side, side};
      }
      if (img->type == ImageType::Sliced) {
        const SpriteInfo* info = FindSprite(img->sprite.name);
        float b = info ? info->border / std::max(1e-3f, img->pixelsPerUnitMultiplier) : 0;
        // Half of each side is the limit, so opposite corners cannot overlap: a border of 20 in a
        // rectangle 30 wide becomes 15. An unknown sprite gives 0 and is drawn as a simple image.
        cmd.border = std::min({b, cmd.rect.width / 2, cmd.rect.height / 2});
        if (cmd.border <= 0) cmd.type = ImageType::Simple;
      }
      cmd.fillMethod = img->fillMethod;
      cmd.fillOrigin = img->fillOrigin;
      cmd.fillClockwise = img->fillClockwise;
      cmd.fillAmount = Clamp01(img->fillAmount);
      if (img->type == ImageType::Filled && cmd.fillAmount <= 0) continue;
      list_.push_back(std::move(cmd));
    } else if (auto* text = dynamic_cast<Text*>(g)) {
      if (text->text.empty()) continue;
      cmd.kind = UiDrawCommand::Kind::Text;
      float s = layout.scale;
      // KeyAt and Measure work in pixels while the rectangle is in canvas units, hence the scaling
      // here and the division below: at scale 2, a text 300 pixels wide takes 150 units.
      cmd.text = text->KeyAt(s, layout.rect.width * s, layout.rect.height * s, fonts_);
      cmd.textPixels = fonts_.Measure(cmd.text);
      float w = cmd.textPixels.x / s, h = cmd.textPixels.y / s;
      const Rect& r = layout.rect;
      int ha = static_cast<int>(HorizontalOf(text->alignment)), va = VerticalOf(text->alignment);
      float x = ha == 0 ? r.x : ha == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
      // y grows upward, so upper text hangs from the top edge and surplus lines spill out below.
      float y = va == 0 ? r.y + r.height - h : va == 1 ? r.y + (r.height - h) / 2 : r.y;
      cmd.rect = {x, y, w, h};
      EmitOutline(*text, cmd);
      list_.push_back(std::move(cmd));
    }
  }
}

// Eight copies of the text in the outline colour around it, under the text itself.
void UiDrawListBuilder::EmitOutline(const Text& text, const UiDrawCommand& cmd) {
  if (text.outlineColor.a <= 0 || text.outlineWidth <= 0) return;
  const float d = text.outlineWidth;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      UiDrawCommand copy = cmd;
      copy.rect.x += dx * d;
      copy.rect.y += dy * d;
      copy.color = text.outlineColor;
      // Multiplying by the text's own alpha makes the outline fade together with it.
      copy.color.a *= cmd.color.a;
      list_.push_back(std::move(copy));
    }
}

void UiDrawListBuilder::EmitCaret(InputField& field, const UiLayout& fieldLayout, std::optional<Rect> clip) {
  // Blinks twice a second on the game clock.
  const float now = now_;
  // The remainder within each half second decides: at now = 1.3 it is 0.3, past the visible first
  // quarter second, so no caret is drawn.
  if (now - 0.5f * static_cast<float>(static_cast<int>(now / 0.5f)) >= 0.25f) return;
  UiDrawCommand cmd;
  cmd.kind = UiDrawCommand::Kind::Caret;
  cmd.object = field.Object().Name();
  cmd.layer = *layer_;
  cmd.clip = clip;
  Text* t = field.textComponent.Get();
  UiLayout l = t ? LayoutOf(t->Object()) : fieldLayout;
  float s = l.scale;
  int px = t ? t->KeyAt(s, l.rect.width * s, l.rect.height * s, fonts_).pixelSize : 24;
  float lineH = static_cast<float>(fonts_.LineHeight(px)) / s;
  float w = 0;
  if (t && !t->text.empty()) w = fonts_.Measure(t->KeyAt(s, l.rect.width * s, l.rect.height * s, fonts_)).x / s;
  const Rect& r = l.rect;
  TextAlign a = t ? t->alignment : TextAlign::MiddleLeft;
  int ha = static_cast<int>(HorizontalOf(a)), va = VerticalOf(a);
  // The caret stands at the end of the text. Centred, with a rectangle 100 wide at x = 0 and a
  // text 40 wide, the text spans 30 to 70 and x is 70; an empty text gives the middle, 50.
  float x = ha == 0 ? r.x + w : ha == 1 ? r.x + (r.width + w) / 2 : r.x + r.width;
  float y = va == 0 ? r.y + r.height - lineH : va == 1 ? r.y + (r.height - lineH) / 2 : r.y;
  cmd.toPixels = l.toPixels;
  // Dividing by the scale makes the caret two pixels wide and sets it one pixel past the text.
  cmd.rect = {x + 1 / s, y, 2 / s, lineH};
  cmd.color = t ? t->FinalColor() : Color::Black();
  list_.push_back(std::move(cmd));
}

}  // namespace nl
