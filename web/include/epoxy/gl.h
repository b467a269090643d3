// The browser build's stand-in for libepoxy: WebGL2 is OpenGL ES 3.0, whose functions emscripten
// links directly, so the renderer's two questions about the context have fixed answers.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
