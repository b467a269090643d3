// The browser's frame loop: the page calls one frame per animation frame, so main() hands the runtime
// over and returns. The start is spread over the first callbacks: the page shows the window's loading
// card once main has returned, then each start step (the rest of the runtime, the level) runs in a
// callback of its own, then the game's frames. Also what the page and its test ask of the running
// game (frame count, scene dump, typed text from the on-screen keyboard) and the preferences' sync to
// IndexedDB after each save. Browser builds only.
#pragma once

#include <functional>
#include <vector>

#include "app/StartStep.h"

#ifdef __EMSCRIPTEN__
#include "engine/runtime/Runtime.h"

namespace nl::app {

// Takes a runtime made with new (the browser loop outlives main), its platform already made; never
// returns. A step that fails has printed why: the loop then stops.
[[noreturn]] void RunBrowserLoop(Runtime* runtime, std::vector<std::function<StartStep()>> steps);

// True once the page has what a start step needs ("prefs": the preferences read from IndexedDB;
// "navigation": the navigation library), which load beside the game's own files.
bool PageReady(const char* what);

}  // namespace nl::app
#endif
