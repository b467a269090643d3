// Adds the advertising and review services to a scene: scripted providers for headless runs and tests,
// the desktop ones (house advert, no store) with a window.
#pragma once

namespace nl {

class Scene;

enum class ServiceProviders { Scripted, Desktop };

void InstallServices(Scene& scene, ServiceProviders providers);

}  // namespace nl
