/*
 * Answers from the component's own flag and its owning object, and notifies the scene only when
 * the flag really changes.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl {

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Stored first, so the refresh sees the new value.
  enabled_ = on;
  object_->GetScene().RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && object_->ActiveInHierarchy(); }

Scene& Component::GetScene() const { return object_->GetScene(); }

Transform& Component::GetTransform() const { return object_->GetTransform(); }

}  // namespace nl
