#include "game/ui/SoleCloseButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/common/SceneAccess.h"

namespace nl::game {

namespace {

bool PanelShown(const ObjectRef& ref) {
  const Image* panel = ComponentOn<Image>(ref.Get());
  return panel && panel->IsActiveAndEnabled();
}

}  // namespace

void SoleCloseButton::Start() {
  panels_.clear();
  for (const std::string& name : dialogs)
    if (SceneObject* o = GetScene().Find(name)) panels_.emplace_back(o);
  owner_ = owner.empty() ? nullptr : GetScene().Find(owner);
}

void SoleCloseButton::LateUpdate() {
  bool covered = false;
  for (const ObjectRef& ref : panels_) covered = covered || PanelShown(ref);
  if (covered) {
    // kept hidden while covered, also when a handler shows it again under the dialog on top
    const Image* own = Object().GetComponent<Image>();
    if (!hidden || (own && own->Enabled())) access::SetButton(&Object(), false);
    hidden = true;
    return;
  }
  // Shown again only once uncovered, so the dialog's own handlers keep their say over it in between;
  // its dialog may have closed under the other one (the back key closes both).
  if (!hidden) return;
  hidden = false;
  if (owner.empty() || PanelShown(owner_)) access::SetButton(&Object(), true);
}

void SoleCloseButton::Describe(ClassBuilder<SoleCloseButton>& b) {
  b.Field("dialogs", &SoleCloseButton::dialogs)
      .Field("owner", &SoleCloseButton::owner)
      .Field("hidden", &SoleCloseButton::hidden);
}

}  // namespace nl::game
