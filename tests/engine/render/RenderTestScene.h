// A small scene for renderer tests: a platform (null or offscreen), the renderer, and helpers to add a
// camera, lights and shapes.
#pragma once

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/platform/PlatformModule.h"

namespace nl::test {

// Both constructors put the platform into the scene before the renderer and leave plain pointers
// to them for the tests. The helpers return references to components that live in the scene, so
// they are valid only while this struct and the object concerned exist.
struct RenderTestScene {
  explicit RenderTestScene(PlatformMode mode = PlatformMode::Null, int width = 320, int height = 180,
                           RenderBackendKind backend = RenderBackendKind::Auto, bool gles = false,
                           std::string shaderCacheDir = {})
      : loop(scene) {
    platform = &InstallPlatform(scene, {.mode = mode, .windowWidth = width, .windowHeight = height, .gles = gles});
    RenderOptions o;
    o.backend = backend;
    o.shaderCacheDir = std::move(shaderCacheDir);
    renderer = &InstallRenderer(scene, o);
  }
  // With a backend of the test's own (null when none is given), without a window.
  explicit RenderTestScene(std::unique_ptr<RenderBackend> backend) : loop(scene) {
    platform = &InstallPlatform(scene, {.mode = PlatformMode::Null, .windowWidth = 320, .windowHeight = 180});
    if (!backend) backend = std::make_unique<NullRenderBackend>();
    // The renderer is built by hand to take the given backend, which skips InstallRenderer.
    auto r = std::make_unique<Renderer>(std::move(backend), RenderOptions{});
    // The pointer is taken before the move, because r is empty once the scene owns the renderer.
    renderer = r.get();
    scene.AddSubsystem(std::move(r));
    renderer->OnLevelLoaded(scene);
  }

  // The default place looks along +z from z = -5 at height 1, so a box at {0, 1, 0} sits in the
  // middle of the view. The tag decides whether MainCamera can find it.
  Camera& AddCamera(Vec3 position = {0, 1, -5}, Vec3 euler = {0, 0, 0}, const char* tag = "MainCamera") {
    SceneObject& o = scene.CreateObject("Camera");
    o.SetTag(tag);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEulerAngles(euler);
    return o.AddComponent<Camera>();
  }
  Light& AddSun(Vec3 euler = {50, 30, 0}, float intensity = 1.0f) {
    SceneObject& o = scene.CreateObject("Directional Light");
    o.GetTransform().SetEulerAngles(euler);
    Light& l = o.AddComponent<Light>();
    l.intensity = intensity;
    return l;
  }
  MeshRenderer& AddBox(Vec3 position, const char* material = "default", bool isStatic = false,
                       Vec3 size = {1, 1, 1}) {
    SceneObject& o = scene.CreateObject("Box");
    o.GetTransform().SetPosition(position);
    // The fields are filled in after the component is added, so it exists with its defaults for a
    // moment; the next Frame draws it with the values given here.
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.material = material;
    r.isStatic = isStatic;
    r.size = size;
    return r;
  }
  // Runs one complete frame of the loop, not just the renderer, so queued platform events and
  // destroyed objects are handled too.
  void Frame(float dt = 1.0f / 60.0f) { loop.RunFrame(dt); }
  const RenderStats& Stats() const { return renderer->Stats(); }

  // The scene must stay declared before the loop: members are built in this order, and the loop is
  // constructed from the scene.
  Scene scene;
  FrameLoop loop;
  Platform* platform = nullptr;
  Renderer* renderer = nullptr;
};

}  // namespace nl::test
