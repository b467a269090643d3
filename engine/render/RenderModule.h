// Setting up rendering for a scene: the component classes for the level, and the renderer with the
// one place that picks its backend (GL or null).
#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace nl {

class ComponentRegistry;
class Scene;

// Registers Camera, MeshRenderer, Light, RenderSettings, BloomEffect and ParticleEffect.
void RegisterRenderComponents(ComponentRegistry& registry);

// Adds the renderer to the scene: the GL backend when asked (or Auto and the scene's Platform has a GL
// context), else null. Components already enabled in the scene are picked up.
Renderer& InstallRenderer(Scene& scene, const RenderOptions& options = {});

// Reads back the last frame and writes it as a PNG. False (with a message on stderr) when there is no GL
// renderer or the file cannot be written.
bool WriteScreenshotPng(Scene& scene, const std::string& path);

}  // namespace nl
