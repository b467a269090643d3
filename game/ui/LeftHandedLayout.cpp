/*
 * Moves a list of widgets between two rectangles each and keeps the touch pad in step. Start hands
 * the saved choice to Apply, which does all the work. The first Apply that passes the length check
 * records the widgets' current rectangles in usual_, and switching back to the usual layout reads
 * them from there.
 */
#include "game/ui/LeftHandedLayout.h"

#include <cstdio>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/movement/Controls.h"

namespace nl::game {

void LeftHandedLayout::Start() {
  Apply(GetScene().GetPrefs().GetInt(std::string(keys::kLeftHanded)) != 0);
}

void LeftHandedLayout::Apply(bool left) {
  const size_t n = widgets.size();
  // The five lists are parallel: index i describes one widget in each. A mismatch returns before
  // any widget moves, so the layout is never half swapped.
  if (anchorMin.size() != n || anchorMax.size() != n || pivot.size() != n || anchoredPosition.size() != n) {
    std::fprintf(stderr, "LeftHandedLayout: %zu widgets but %zu/%zu/%zu/%zu rectangles; layout left as it is\n", n,
                 anchorMin.size(), anchorMax.size(), pivot.size(), anchoredPosition.size());
    return;
  }
  // Capturing again after a left-handed Apply would record the mirrored places as the usual ones.
  // usual_ is sized only here, so the lists must not grow afterwards.
  if (!captured_) {
    // The usual places are the level's own, read once before the first swap.
    usual_.resize(n);
    for (size_t i = 0; i < n; ++i)
      if (const RectTransform* rt = ComponentOn<RectTransform>(widgets[i].Get()))
        usual_[i] = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition};
    captured_ = true;
  }
  for (size_t i = 0; i < n; ++i) {
    RectTransform* rt = ComponentOn<RectTransform>(widgets[i].Get());
    if (!rt) continue;
    const Place p = left ? Place{anchorMin[i], anchorMax[i], pivot[i], anchoredPosition[i]} : usual_[i];
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->anchoredPosition = p.anchoredPosition;
  }
  leftHanded = left;
  if (Controls* pad = ComponentOn<Controls>(GetScene().FindWithTag(names::kInternal))) pad->SetMirrored(left);
}

void LeftHandedLayout::Describe(ClassBuilder<LeftHandedLayout>& b) {
  b.Field("widgets", &LeftHandedLayout::widgets)
      .Field("anchorMin", &LeftHandedLayout::anchorMin)
      .Field("anchorMax", &LeftHandedLayout::anchorMax)
      .Field("pivot", &LeftHandedLayout::pivot)
      .Field("anchoredPosition", &LeftHandedLayout::anchoredPosition)
      .Field("leftHanded", &LeftHandedLayout::leftHanded);
}

}  // namespace nl::game
