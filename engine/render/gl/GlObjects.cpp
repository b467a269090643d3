/*
 * Compiles and links shader programs and frees render targets for the rest of the backend. Link
 * calls Compile for both stages; failures come back as false or 0 with the driver's log in error.
 */
#include "engine/render/gl/GlObjects.h"

#include <cstdio>
#include <string>

#include "engine/render/gl/GlShaders.h"

namespace nl {

// The prefix for desktop GL or GLES and the body are passed as two strings, which GL joins into
// one source. Returns 0 on failure, with the shader already deleted.
GLuint Compile(GLenum type, const char* body, bool gles, const char* name, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* sources[2] = {glsl::ShaderPrefix(gles), body};
  glShaderSource(s, 2, sources, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
            " does not compile: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool Link(Program& p, const char* vs, const char* fs, bool gles, const char* name, std::string& error,
          bool retrievable) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, gles, name, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, gles, name, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
#ifndef __EMSCRIPTEN__
  // The hint only counts for links made after it.
  if (retrievable) glProgramParameteri(p.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#else
  (void)retrievable;  // WebGL has no program binaries
#endif
  glLinkProgram(p.id);
  // Attached shaders are only marked here and go when the program does.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = std::string("shader ") + name + " does not link: " + log;
    return false;
  }
  return true;
}

// The sample count tells whether colour is a renderbuffer or a texture. The reset at the end makes
// a second call harmless.
void DeleteTarget(Target& t, bool depthIsTexture) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) {
    if (t.samples > 0) glDeleteRenderbuffers(1, &t.color);
    else glDeleteTextures(1, &t.color);
  }
  if (t.depth) {
    if (depthIsTexture) glDeleteTextures(1, &t.depth);
    else glDeleteRenderbuffers(1, &t.depth);
  }
  t = Target{};
}

void SetTextureParams(GLint filter, GLint wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  // Magnifying knows no mipmaps, so a mipmap filter becomes plain linear here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == GL_NEAREST ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace nl
