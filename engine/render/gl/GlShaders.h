// GLSL sources of the GL backend, written once for both desktop GL 3.3 core and GLES 3.0: the backend
// puts the right #version line and precision statements in front (ShaderPrefix).
#pragma once

namespace nl::glsl {

const char* ShaderPrefix(bool gles);

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kFullscreenVertex;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace nl::glsl
