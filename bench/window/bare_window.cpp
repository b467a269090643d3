// The floor a windowed launch is measured against: SDL2 video, a 1280 x 720 window with a GL 3.3 core
// context made with the same attributes as the game's (GLES 3.0 when that fails), one clear, one swap,
// exit. No engine code, so nothing here can get slower when the game does.
#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

SDL_GLContext MakeContext(SDL_Window*& window, bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return nullptr;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  return context;
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_window: cannot start SDL video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = MakeContext(window, false);
  if (!context) context = MakeContext(window, true);
  if (!context) {
    std::fprintf(stderr, "bare_window: no GL 3.3 or GLES 3.0 context: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(0);
  using ClearColorFn = void(APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat);
  using ClearFn = void(APIENTRY*)(GLbitfield);
  using FinishFn = void(APIENTRY*)();
  auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
  int status = 0;
  if (clearColor && clear && finish) {
    clearColor(0.1f, 0.1f, 0.12f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    finish();
    // The same mark the game prints (NIGHTLATCH_LAUNCH_MARKS), for bench/game/launch.sh to count from
    // its own start of the program.
    if (const char* marks = std::getenv("NIGHTLATCH_LAUNCH_MARKS"); marks && *marks && *marks != '0') {
      const double clock = std::chrono::duration<double, std::milli>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
      std::fprintf(stderr, "bare_window: first frame (clock %.3f ms)\n", clock);
    }
  } else {
    std::fprintf(stderr, "bare_window: the driver has no glClear\n");
    status = 1;
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
