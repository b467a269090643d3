/*
 * Puts a renderer into a scene and saves its frame as a PNG. The backend is chosen once, at
 * install: GL when it is wanted and can be created, otherwise one that draws nothing, so the scene
 * gets a renderer either way. Screenshots find that renderer again through the scene, and a failed
 * step prints its reason and returns false.
 */
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/null/NullRenderBackend.h"

namespace nl {

Renderer& InstallRenderer(Scene& scene, const RenderOptions& options) {
  std::unique_ptr<RenderBackend> backend;
  Platform* platform = scene.Get<Platform>();
  // Auto without a GL context falls to the null backend silently; an explicit Gl request on such a
  // platform goes on to print why.
  bool wantGl = options.backend == RenderBackendKind::Gl ||
                (options.backend == RenderBackendKind::Auto && platform && platform->HasGlContext());
  if (wantGl) {
    std::string error;
    if (platform && !platform->HasGlContext()) error = "the platform has no GL context";
    else backend = GlRenderBackend::Create(error);
    if (!backend) std::fprintf(stderr, "nightlatch: cannot render with GL: %s; drawing nothing\n", error.c_str());
  }
  if (!backend) backend = std::make_unique<NullRenderBackend>();
  auto renderer = std::make_unique<Renderer>(std::move(backend), options);
  // Taken before the pointer moves into the scene, since `renderer` cannot reach the object
  // afterwards.
  Renderer& r = *renderer;
  scene.AddSubsystem(std::move(renderer));
  // Cameras, lights and meshes enabled before the renderer existed register now.
  r.OnLevelLoaded(scene);
  return r;
}

bool WriteScreenshotPng(Scene& scene, const std::string& path) {
  Renderer* r = scene.Get<Renderer>();
  if (!r) {
    std::fprintf(stderr, "nightlatch: no screenshot: the scene has no renderer\n");
    return false;
  }
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!r->ReadFrame(rgba, w, h)) {
    std::fprintf(stderr, "nightlatch: no screenshot: the %s renderer has no frame to read (run with a window)\n",
                 r->Backend().Name());
    return false;
  }
  if (!WritePng(path, w, h, rgba.data())) {
    std::fprintf(stderr, "nightlatch: cannot write the screenshot %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace nl
