/*
 * Turns command-line words into AutoplayArgs and later hands them to an automatic session.
 * ParseAutoplayArg is called once per argument from the caller's loop and shares that loop's
 * index. MakeAutoplayPrefs, where used, has to run before the runtime is built, since its result
 * goes into the runtime's options. RunAutoplay then needs a loaded level and reduces the session's
 * runs to an exit status.
 */
#include "app/AutoplayMain.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "engine/runtime/Runtime.h"
#include "game/autoplay/AutoplaySession.h"

namespace nl::app {

namespace {

// Removes the session's own preferences folder once everything, the runtime included, has closed.
struct TempFolder {
  std::string path;
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// strtol stops at the first character it can't use, so "12x" leaves end on the x and is refused. A
// number too big for long is clamped to its limit, which the range check then rejects. out is
// written even when the answer is false.
bool WholeNumber(const std::string& v, long lo, long hi, long& out) {
  char* end = nullptr;
  out = std::strtol(v.c_str(), &end, 10);
  return !v.empty() && end && *end == 0 && out >= lo && out <= hi;
}

}  // namespace

const char* AutoplayHelp() {
  return "  --autoplay            the automatic player plays whole runs (headless or in the window)\n"
         "  --difficulty D        with --autoplay: 0..3 picked in the difficulty dialog, or all (in turn)\n"
         "  --runs N              with --autoplay: how many runs (default 1)\n"
         "  --autoplay-report F   with --autoplay: write every run as JSON\n"
         "  --record FILE         with --autoplay: write the session as an input script\n"
         "  --soak                with --autoplay: print the soak table at the end\n"
         "  --autoplay-shots DIR  with --autoplay, windowed: screenshots of the note, typing the code, hiding,\n"
         "                        the gate half picked and the success screen\n"
         "  --autoplay-fixed-step with --autoplay, windowed: a fixed 1/60 s step, the same run as headless\n";
}

int ParseAutoplayArg(int argc, char** argv, int& i, AutoplayArgs& a) {
  std::string s = argv[i];
  // Moves the caller's index onto the value, so the caller's own ++i then passes both words.
  auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
  if (s == "--autoplay") {
    a.on = true;
    return 1;
  }
  if (s == "--soak") {
    a.soak = true;
    return 1;
  }
  if (s == "--autoplay-fixed-step") {
    a.fixedStep = true;
    return 1;
  }
  // Has to come before value(): an option that isn't ours must leave i where it was.
  if (s != "--difficulty" && s != "--runs" && s != "--autoplay-report" && s != "--record" &&
      s != "--autoplay-shots")
    return 0;
  const char* v = value();
  if (!v) {
    std::cerr << "nightlatch: " << s << " needs a value\n";
    return -1;
  }
  long n = 0;
  if (s == "--difficulty") {
    if (std::string(v) == "all") a.allDifficulties = true;
    else if (WholeNumber(v, 0, 3, n)) a.difficulty = static_cast<int>(n);
    else {
      std::cerr << "nightlatch: --difficulty expects 0, 1, 2, 3 or all, got \"" << v << "\"\n";
      return -1;
    }
  } else if (s == "--runs") {
    if (!WholeNumber(v, 1, 100000, n)) {
      std::cerr << "nightlatch: --runs expects a whole number from 1, got \"" << v << "\"\n";
      return -1;
    }
    a.runs = static_cast<int>(n);
  } else if (s == "--autoplay-report") {
    a.report = v;
  } else if (s == "--autoplay-shots") {
    a.shots = v;
  } else {
    a.record = v;
  }
  return 1;
}

std::string MakeAutoplayPrefs(AutoplayArgs& a) {
  namespace fs = std::filesystem;
  // The process id keeps sessions running side by side apart; a folder left under a reused id is
  // cleared first.
  fs::path dir = fs::temp_directory_path() / ("nightlatch-autoplay-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  a.tempPrefs = dir.string();
  // Static, so its destructor runs after main has returned and main's own Runtime is gone.
  static TempFolder folder;
  folder.path = a.tempPrefs;
  return a.tempPrefs;
}

int RunAutoplay(Runtime& runtime, AutoplayArgs& a, bool headless, uint32_t seed) {
  autoplay::SessionOptions o;
  o.play.difficulty = a.difficulty;
  o.play.cycleDifficulties = a.allDifficulties;
  o.play.runs = a.runs;
  o.headless = headless;
  o.recordPath = a.record;
  o.reportPath = a.report;
  o.soakTable = a.soak;
  o.seed = seed;
  o.shotsDir = a.shots;
  o.fixedStep = a.fixedStep;
  autoplay::SessionResult r = autoplay::RunAutoplaySession(runtime, o, std::cout);
  // A session cut short fails too: 3 escapes out of 5 requested runs give status 1.
  bool allEscaped = r.runs.size() == static_cast<size_t>(a.runs);
  for (const auto& run : r.runs) allEscaped = allEscaped && run.outcome == "escaped";
  return allEscaped ? 0 : 1;
}

}  // namespace nl::app
