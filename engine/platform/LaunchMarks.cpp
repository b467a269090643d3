/*
 * Keeps a process-wide set of named launch moments and times each one from the program's start.
 * The first MarkLaunch for a name records it, passes it to the page in a browser and prints it if
 * printing is on; repeats return false at once. Names are recorded even with printing off, so
 * LaunchMarked works either way.
 */
#include "engine/platform/LaunchMarks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace nl {

namespace {

// Taken while the program's static objects are made: as early as this library can see.
const auto kStart = std::chrono::steady_clock::now();

struct Marks {
  bool enabled = false;
  std::set<std::string> seen;
  Marks() {
    const char* env = std::getenv("NIGHTLATCH_LAUNCH_MARKS");
    enabled = env && *env && std::strcmp(env, "0") != 0;
  }
};

// Built on first use, so a mark made from another static initialiser finds it ready; the
// environment is read once, at that moment.
Marks& State() {
  static Marks marks;
  return marks;
}

}  // namespace

bool LaunchMarksEnabled() { return State().enabled; }
void EnableLaunchMarks() { State().enabled = true; }

double MsSinceLaunch() {
#ifdef __EMSCRIPTEN__
  return emscripten_get_now();  // performance.now(): since the page's navigation
#else
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count();
#endif
}

bool MarkLaunch(const std::string& what) {
  Marks& m = State();
  if (!m.seen.insert(what).second) return false;
  const double ms = MsSinceLaunch();
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module.nlLaunchMark) Module.nlLaunchMark(UTF8ToString($0), $1); }, what.c_str(), ms);
#endif
  if (m.enabled) {
    const double clock = std::chrono::duration<double, std::milli>(
                             std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "nightlatch: %s at %.1f ms (clock %.3f ms)\n", what.c_str(), ms, clock);
  }
  return true;
}

bool LaunchMarked(const std::string& what) { return State().seen.count(what) != 0; }

}  // namespace nl
