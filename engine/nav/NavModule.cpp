#include "engine/nav/NavModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#ifdef __EMSCRIPTEN__
#include "engine/nav/web/WebNavigation.h"
#else
#include "engine/nav/detour/DetourNavigation.h"
#endif

namespace nl {

void RegisterNavComponents(ComponentRegistry& reg) {
  reg.Register<NavMeshAgent>("NavMeshAgent", [](ClassBuilder<NavMeshAgent>& b) {
    b.Field("speed", &NavMeshAgent::speed);
    b.Field("acceleration", &NavMeshAgent::acceleration);
    b.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    b.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    b.Field("baseOffset", &NavMeshAgent::baseOffset);
    b.Field("isStopped", &NavMeshAgent::isStopped);
    b.Field("autoBraking", &NavMeshAgent::autoBraking);
    b.Operation("ResetPath", &NavMeshAgent::ResetPath);
    b.Operation("SetStopped", &NavMeshAgent::SetStopped);
  });
  reg.Register<NavMeshSettings>("NavMeshSettings", [](ClassBuilder<NavMeshSettings>& b) {
    b.Field("agentRadius", &NavMeshSettings::agentRadius);
    b.Field("agentHeight", &NavMeshSettings::agentHeight);
    b.Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb);
    b.Field("agentMaxSlope", &NavMeshSettings::agentMaxSlope);
    b.Field("cellSize", &NavMeshSettings::cellSize);
    b.Field("cellHeight", &NavMeshSettings::cellHeight);
    b.Field("queryExtents", &NavMeshSettings::queryExtents);
  });
}

NavMesh& InstallNavigation(Scene& scene) {
  if (NavMesh* n = scene.Get<NavMesh>()) return *n;
#ifdef __EMSCRIPTEN__
  auto mesh = std::make_unique<NavMesh>(scene, std::make_unique<WebNavigation>());
#else
  auto mesh = std::make_unique<NavMesh>(scene, std::make_unique<DetourNavigation>());
#endif
  return static_cast<NavMesh&>(scene.AddSubsystem(std::move(mesh)));
}

}  // namespace nl
