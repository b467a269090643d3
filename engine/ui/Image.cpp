/*
 * Decides which points of an image its fill shows, and builds the quad that dims a layer behind a
 * panel.
 */
#include "engine/ui/Image.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace nl {

bool Image::Covers(Vec2 local01) const {
  if (type != ImageType::Filled) return true;
  return FillCovers(fillMethod, fillOrigin, fillClockwise, fillAmount, local01);
}

UiDrawCommand BackdropCommand(const Image& image, const UiLayout& layerLayout, const std::string& layerName) {
  UiDrawCommand cmd;
  cmd.kind = UiDrawCommand::Kind::Image;
  cmd.object = image.Object().Name();
  cmd.layer = layerName;
  // The transform and rectangle are the layer's, not the image's, so the quad covers the layer
  // wherever the panel sits.
  cmd.toPixels = layerLayout.toPixels;
  cmd.rect = layerLayout.rect;
  // Fades in and out with the panel.
  cmd.color = {image.backdrop.r, image.backdrop.g, image.backdrop.b, image.backdrop.a * image.Alpha()};
  return cmd;
}

}  // namespace nl
