// The browser's frame loop: the page calls one frame per animation frame, so main() hands the runtime
// over and returns. Also what the page and its test ask of the running game (frame count, scene dump,
// typed text from the on-screen keyboard) and the preferences' sync to IndexedDB after each save.
// Browser builds only.
#pragma once

#ifdef __EMSCRIPTEN__
#include "engine/runtime/Runtime.h"

namespace nl::app {

// Takes a runtime made with new (the browser loop outlives main); never returns.
[[noreturn]] void RunBrowserLoop(Runtime* runtime);

}  // namespace nl::app
#endif
