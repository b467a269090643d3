// The yardstick for the game's start-up: the least a page can do with WebGL2 (make a context, clear
// once), timed the same way as the game's first frame.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

int main(void) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
  if (ctx <= 0 || emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
    EM_ASM(console.error("bare page: no WebGL2 context"));
    return 1;
  }
  glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  EM_ASM(window.nlFirstFrameMs = performance.now());
  return 0;
}
