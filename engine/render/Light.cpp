/*
 * Ties a light's registration to its enabled state; in a scene without a renderer, nothing
 * happens.
 */
#include "engine/render/Light.h"

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace nl {

void Light::OnEnable() { if (auto* r = GetScene().Get<Renderer>()) r->Register(this); }
void Light::OnDisable() { if (auto* r = GetScene().Get<Renderer>()) r->Unregister(this); }

}  // namespace nl
