#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <utility>

#include "engine/input/Input.h"
#include "engine/level/SceneDump.h"
#include "engine/platform/LaunchMarks.h"

namespace nl::app {

namespace {

struct Loop {
  Runtime* runtime = nullptr;
  std::vector<std::function<StartStep()>> steps;
  size_t step = 0;
  bool cardShown = false;
  std::chrono::steady_clock::time_point last;
  float frameTime = 0;  // the first frame shows the start itself, as the desktop loop's does
  int frames = 0;
  long long prefsStamp = -1;  // the preferences file's change time last seen
  bool typing = false;
  std::string dump;
};
Loop* g_loop = nullptr;

long long ChangeStamp(const std::string& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size;
}

// The start: as many steps a callback as are ready, and the first frame in the callback that finishes
// them (each return to the browser waits for its next animation frame). False while it is not done.
bool Start(Loop& l) {
  // The canvas shows what main drew (the loading card) only after a callback that returns at once:
  // the page paints after its animation-frame callbacks.
  if (!l.cardShown) {
    l.cardShown = true;
    return false;
  }
  if (l.step == l.steps.size()) return true;
  while (l.step < l.steps.size()) {
    switch (l.steps[l.step]()) {
      case StartStep::Done:
      case StartStep::Baked: ++l.step; break;  // no baking in the browser
      case StartStep::Again: return false;
      case StartStep::Failed:
        EM_ASM(console.error('Nightlatch could not start (the reason is above)'));
        emscripten_cancel_main_loop();
        return false;
    }
  }
  l.last = std::chrono::steady_clock::now();
  return true;
}

void Frame() {
  Loop& l = *g_loop;
  if (!Start(l)) return;
  l.runtime->RunFrame(l.frameTime);
  ++l.frames;
  auto now = std::chrono::steady_clock::now();
  l.frameTime = std::chrono::duration<float>(now - l.last).count();
  l.last = now;
  if (l.frames == 1) {
    MarkLaunch("first menu frame");
    EM_ASM({ if (Module.nlOnFirstFrame) Module.nlOnFirstFrame(); });
  }
  // A save rewrites the file (a new one renamed over it): copy it to IndexedDB, so it survives a reload.
  const long long stamp = ChangeStamp(l.runtime->PrefsFile());
  if (stamp != l.prefsStamp) {
    if (l.prefsStamp != -1 || stamp != -1) EM_ASM({ if (Module.nlSyncPrefs) Module.nlSyncPrefs(); });
    l.prefsStamp = stamp;
  }
  // Phones show their keyboard only for a focused text field: the page focuses one while the game types
  // (the game's own state: SDL keeps its text input on from the start).
  const Input* input = l.runtime->GetScene().Get<Input>();
  const bool typing = input && input->TextInputActive();
  if (typing != l.typing) {
    l.typing = typing;
    EM_ASM({ if (Module.nlTyping) Module.nlTyping($0); }, typing ? 1 : 0);
  }
}

}  // namespace

bool PageReady(const char* what) {
  return EM_ASM_INT({ return Module.nlReady && Module.nlReady(UTF8ToString($0)) ? 1 : 0; }, what) != 0;
}

void RunBrowserLoop(Runtime* runtime, std::vector<std::function<StartStep()>> steps) {
  g_loop = new Loop{runtime, std::move(steps)};
  g_loop->last = std::chrono::steady_clock::now();
  g_loop->prefsStamp = ChangeStamp(runtime->PrefsFile());
  emscripten_set_main_loop(Frame, 0, true);
  __builtin_unreachable();
}

}  // namespace nl::app

extern "C" {

// Frames drawn so far: the page's test waits on this, not on wall time.
EMSCRIPTEN_KEEPALIVE int nl_web_frames() { return nl::app::g_loop ? nl::app::g_loop->frames : 0; }

// Every object as JSON (what --dump-scene writes), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* nl_web_dump_scene() {
  using nl::app::g_loop;
  if (!g_loop) return "{}";
  g_loop->dump = nl::DumpScene(g_loop->runtime->GetScene(), g_loop->runtime->Registry()).dump();
  return g_loop->dump.c_str();
}

// Where a tap on the named widget lands: "x y" in screen pixels from the bottom-left corner, or
// "error: ..." when a tap there would not reach it. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* nl_web_locate(const char* name) {
  using nl::app::g_loop;
  static std::string out;
  nl::Input* input = g_loop ? g_loop->runtime->GetScene().Get<nl::Input>() : nullptr;
  if (!input) return "error: no input";
  nl::WidgetLocation w = input->LocateWidget(name);
  out = w.position ? std::to_string(w.position->x) + " " + std::to_string(w.position->y) : "error: " + w.error;
  return out.c_str();
}

// Text typed on a phone's on-screen keyboard, as the game's text input receives it.
EMSCRIPTEN_KEEPALIVE void nl_web_type(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  SDL_PushEvent(&e);
}

}  // extern "C"
#endif
