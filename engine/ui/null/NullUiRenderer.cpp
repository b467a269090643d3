/*
 * Counts every frame and, when recording, copies the list, so it outlives the caller's.
 */
#include "engine/ui/null/NullUiRenderer.h"

namespace nl {

void NullUiRenderer::Render(const UiDrawList& list, Vec2, Fonts&) {
  if (record) last = list;
  ++frames;
}

const UiDrawCommand* NullUiRenderer::Find(const std::string& object, UiDrawCommand::Kind kind) const {
  const UiDrawCommand* found = nullptr;
  // No early exit: a later match replaces an earlier one.
  for (auto& c : last)
    if (c.object == object && c.kind == kind) found = &c;
  return found;
}

}  // namespace nl
