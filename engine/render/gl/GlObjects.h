// The GL objects the backend keeps (programs with their uniform locations, uploaded meshes, render
// targets, textures) and the helpers that make and free them. A GL context must be current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace nl {

constexpr int kPatternSize = 512;

struct Program {
  GLuint id = 0;
  std::unordered_map<const char*, GLint> locations;  // keyed by the literal's address
  GLint Loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint32_t version = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_INT;  // GL_UNSIGNED_SHORT when every vertex fits
  uint64_t lastUsed = 0;
  bool kept = false;  // the owner dropped its contents (KeepMesh): only ReleaseMesh or a new version frees it
};

struct Target {
  GLuint fbo = 0;
  GLuint color = 0;     // texture, or renderbuffer when multisampled
  GLuint depth = 0;     // renderbuffer (or texture for the shadow map)
  int width = 0, height = 0, samples = 0;
};

struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;
  bool coverage = false;  // one channel (TextureOptions::coverage)
};

GLuint Compile(GLenum type, const char* body, bool gles, const char* name, std::string& error);
// `retrievable`: ask the driver to keep the binary for glGetProgramBinary (only where binaries exist).
bool Link(Program& p, const char* vs, const char* fs, bool gles, const char* name, std::string& error,
          bool retrievable = false);
void DeleteTarget(Target& t, bool depthIsTexture = false);
void SetTextureParams(GLint filter, GLint wrap);

}  // namespace nl
