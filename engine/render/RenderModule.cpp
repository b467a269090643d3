/*
 * Connects rendering to a scene in three separate steps. RegisterRenderComponents ties names to
 * component members, InstallRenderer picks a backend and hands the renderer to the scene, and
 * WriteScreenshotPng reads the last frame back through that renderer. The renderer is looked up in
 * the scene, so InstallRenderer has to come before a screenshot. The Platform has to be in the
 * scene before InstallRenderer, or Auto cannot choose GL. Failures are reported on stderr.
 */
#include "engine/render/RenderModule.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"

namespace nl {

// The strings are separate from the C++ members: renaming a member leaves them as they are, while
// changing a string changes the name a field is registered under.
void RegisterRenderComponents(ComponentRegistry& reg) {
  reg.Register<Camera>("Camera", [](ClassBuilder<Camera>& b) {
    b.Field("fieldOfView", &Camera::fieldOfView);
    b.Field("nearClipPlane", &Camera::nearClipPlane);
    b.Field("farClipPlane", &Camera::farClipPlane);
    b.Field("backgroundColor", &Camera::backgroundColor);
    b.Field("depth", &Camera::depth);
  });
  reg.Register<MeshRenderer>("MeshRenderer", [](ClassBuilder<MeshRenderer>& b) {
    // Enum values are listed with their text, so a new MeshShape needs an entry here before it has
    // a registered name.
    b.EnumField("shape", &MeshRenderer::shape,
                {{"box", MeshShape::Box}, {"plane", MeshShape::Plane}, {"cylinder", MeshShape::Cylinder},
                 {"sphere", MeshShape::Sphere}, {"extrusion", MeshShape::Extrusion}});
    b.Field("size", &MeshRenderer::size);
    b.Field("radius", &MeshRenderer::radius);
    b.Field("height", &MeshRenderer::height);
    b.Field("segments", &MeshRenderer::segments);
    b.Field("outline", &MeshRenderer::outline);
    b.Field("center", &MeshRenderer::center);
    b.Field("material", &MeshRenderer::material);
    b.Field("color", &MeshRenderer::color);
    b.Field("castShadows", &MeshRenderer::castShadows);
    // The name differs from the member because `static` is a C++ keyword.
    b.Field("static", &MeshRenderer::isStatic);
  });
  reg.Register<Light>("Light", [](ClassBuilder<Light>& b) {
    b.EnumField("type", &Light::type, {{"directional", LightType::Directional}, {"point", LightType::Point}});
    b.Field("color", &Light::color);
    b.Field("intensity", &Light::intensity);
    b.Field("range", &Light::range);
    b.Field("shadows", &Light::shadows);
  });
  reg.Register<RenderSettings>("RenderSettings", [](ClassBuilder<RenderSettings>& b) {
    b.Field("ambientColor", &RenderSettings::ambientColor);
    b.Field("ambientIntensity", &RenderSettings::ambientIntensity);
    b.Field("fog", &RenderSettings::fog);
    b.Field("fogColor", &RenderSettings::fogColor);
    b.EnumField("fogMode", &RenderSettings::fogMode,
                {{"linear", FogMode::Linear}, {"exponential", FogMode::Exponential},
                 {"exponentialSquared", FogMode::ExponentialSquared}});
    b.Field("fogDensity", &RenderSettings::fogDensity);
    b.Field("fogStart", &RenderSettings::fogStart);
    b.Field("fogEnd", &RenderSettings::fogEnd);
  });
  reg.Register<BloomEffect>("BloomEffect", [](ClassBuilder<BloomEffect>& b) {
    b.Field("threshold", &BloomEffect::threshold);
    b.Field("intensity", &BloomEffect::intensity);
    b.Field("iterations", &BloomEffect::iterations);
  });
  // Settings only: the live particles, the clock and the random state are not registered. A new
  // setting belongs here and in ParticleEffect's copy constructor, which lists its members by
  // hand.
  reg.Register<ParticleEffect>("ParticleEffect", [](ClassBuilder<ParticleEffect>& b) {
    b.Field("playOnAwake", &ParticleEffect::playOnAwake);
    b.Field("looping", &ParticleEffect::looping);
    b.Field("duration", &ParticleEffect::duration);
    b.Field("rate", &ParticleEffect::rate);
    b.Field("burst", &ParticleEffect::burst);
    b.Field("maxParticles", &ParticleEffect::maxParticles);
    b.Field("lifetime", &ParticleEffect::lifetime);
    b.Field("startSpeed", &ParticleEffect::startSpeed);
    b.Field("startSize", &ParticleEffect::startSize);
    b.Field("endSize", &ParticleEffect::endSize);
    b.Field("startColor", &ParticleEffect::startColor);
    b.Field("endColor", &ParticleEffect::endColor);
    b.Field("shapeRadius", &ParticleEffect::shapeRadius);
    b.Field("gravity", &ParticleEffect::gravity);
    b.Field("worldSpace", &ParticleEffect::worldSpace);
    b.Operation("Play", &ParticleEffect::Play);
    b.Operation("Stop", &ParticleEffect::Stop);
    b.Operation("Clear", &ParticleEffect::Clear);
  });
}


Renderer& InstallRenderer(Scene& scene, const RenderOptions& options) {
  std::unique_ptr<RenderBackend> backend;
  Platform* platform = scene.Get<Platform>();
  // An explicit Gl is tried even with no Platform in the scene; Auto needs a Platform that has a
  // context. Otherwise the null backend is used without a message.
  bool wantGl = options.backend == RenderBackendKind::Gl ||
                (options.backend == RenderBackendKind::Auto && platform && platform->HasGlContext());
  if (wantGl) {
    std::string error;
    // True only for an explicit Gl, as Auto has already checked the context.
    if (platform && !platform->HasGlContext()) error = "the platform has no GL context";
    else backend = GlRenderBackend::Create(error, options.shaderCacheDir, options.readableFrames);
    if (!backend) std::fprintf(stderr, "nightlatch: cannot render with GL: %s; drawing nothing\n", error.c_str());
  }
  // Covers both GL not wanted and GL failed, so the scene gets a renderer either way.
  if (!backend) backend = std::make_unique<NullRenderBackend>();
  auto renderer = std::make_unique<Renderer>(std::move(backend), options);
  // Taken before the move: the pointer is empty afterwards, but the object keeps its address. The
  // reference is good for as long as the scene keeps the renderer.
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
  // The null backend has no frame to give, so a run without GL ends here.
  if (!r->ReadFrame(rgba, w, h)) {
    std::fprintf(stderr, "nightlatch: no screenshot: the %s renderer has no frame to read (run with a window)\n",
                 r->Backend().Name());
    return false;
  }
  // Also false for a zero size, which WritePng rejects before it opens the file.
  if (!WritePng(path, w, h, rgba.data())) {
    std::fprintf(stderr, "nightlatch: cannot write the screenshot %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace nl
