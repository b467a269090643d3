// nightlatch: the game's entry point. Parses the command line, builds the runtime with the chosen
// backends, loads the house and runs the frame loop, windowed or headless.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/AutoplayMain.h"
#include "app/BrowserLoop.h"
#include "engine/core/AssetPath.h"
#include "engine/input/InputModule.h"
#include "engine/level/SceneDump.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/LaunchMarks.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Runtime.h"
#include "game/GameModule.h"
#include "game/common/StoredKeys.h"

namespace {

// Written once, in the top CMakeLists.txt (project name and version).
constexpr const char* kProductName = NL_PRODUCT_NAME;
constexpr const char* kOrganisation = NL_ORGANISATION;
constexpr const char* kVersion = NL_VERSION;
// The loading card: the menu's night sky as it shows on screen, so the menu fades in on the same dark.
constexpr nl::Color kLoadingCard{0.004f, 0.006f, 0.012f, 1.0f};

struct Args {
  bool headless = false;
  bool fullscreen = false;
  bool listOperations = false;
  int frames = -1;  // -1: until the player quits (windowed); headless needs a count
  int width = 1280, height = 720;  // the window, pixels
  float step = 0;  // > 0: every frame advances the game by this many seconds, however long drawing takes
                   // (headless runs default to 1/60)
  std::string level;
  uint32_t seed = 1;
  std::string prefsDir;
  std::string dumpScene;
  std::string screenshot;
  std::string inputScript;
  std::string bakeNavmesh;
  nl::app::AutoplayArgs autoplay;
};

void PrintHelp() {
  std::cout << "Usage: nightlatch [options]\n"
               "  --headless            run without a window or sound (needs --frames)\n"
               "  --frames N            run N frames, then exit\n"
               "  --level FILE          level to load (default: assets/levels/house.json)\n"
               "  --seed S              seed of the random source (default 1)\n"
               "  --prefs DIR           folder of the preferences file (also $NIGHTLATCH_PREFS_DIR)\n"
               "  --dump-scene FILE     after the last frame, write every object as JSON\n"
               "  --screenshot FILE     after the last frame, write a PNG of it\n"
               "  --input-script FILE   replay timed touches, keys and clicks from a text file\n"
               "  --fullscreen          start in full screen (F11 toggles)\n"
               "  --size WxH            window size in pixels (default 1280x720), e.g. 1560x720\n"
               "  --step S              every frame advances the game by S seconds, windowed too (default\n"
               "                        1/60 headless, the time taken windowed): pictures, route planning\n"
               "  --list-operations     print every Class.Operation a level may bind, then exit\n"
               "  --bake-navmesh FILE   build the level's navigation mesh afresh, write it to FILE, then exit\n"
               "  --launch-marks        print when the first frame and the first menu frame were shown (ms\n"
               "                        since start, on stderr; also $NIGHTLATCH_LAUNCH_MARKS=1)\n"
               "  --help, --version\n"
            << nl::app::AutoplayHelp();
}

bool ParseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    auto next = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "nightlatch: " << s << " needs " << what << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (s == "--help" || s == "-h") { PrintHelp(); std::exit(0); }
    else if (s == "--version") { std::cout << kProductName << " " << kVersion << "\n"; std::exit(0); }
    else if (s == "--headless") a.headless = true;
    else if (s == "--fullscreen") a.fullscreen = true;
    else if (s == "--list-operations") { a.listOperations = true; a.headless = true; a.frames = 0; }
    else if (s == "--launch-marks") nl::EnableLaunchMarks();
    else if (s == "--frames") {
      std::string v = next("a number of frames");
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || n < 0) { std::cerr << "nightlatch: --frames expects a whole number, got \"" << v << "\"\n"; return false; }
      a.frames = static_cast<int>(n);
    } else if (s == "--seed") {
      std::string v = next("a seed");
      char* end = nullptr;
      unsigned long n = std::strtoul(v.c_str(), &end, 10);
      if (!end || *end) { std::cerr << "nightlatch: --seed expects a whole number, got \"" << v << "\"\n"; return false; }
      a.seed = static_cast<uint32_t>(n);
    } else if (s == "--size") {
      std::string v = next("a size such as 1560x720");
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384) {
        std::cerr << "nightlatch: --size expects WIDTHxHEIGHT in pixels (64 to 16384), got \"" << v << "\"\n";
        return false;
      }
      a.width = w;
      a.height = h;
    } else if (s == "--step") {
      std::string v = next("seconds such as 0.0333");
      char* end = nullptr;
      float t = std::strtof(v.c_str(), &end);
      if (!end || *end || !(t > 0 && t <= 0.25f)) {
        std::cerr << "nightlatch: --step expects seconds per frame above 0 and at most 0.25, got \"" << v << "\"\n";
        return false;
      }
      a.step = t;
    } else if (s == "--level") a.level = next("a file");
    else if (s == "--prefs") a.prefsDir = next("a folder");
    else if (s == "--dump-scene") a.dumpScene = next("a file");
    else if (s == "--screenshot") a.screenshot = next("a file");
    else if (s == "--input-script") a.inputScript = next("a file");
    else if (s == "--bake-navmesh") { a.bakeNavmesh = next("a file"); a.headless = true; a.frames = 0; }
    else if (int taken = nl::app::ParseAutoplayArg(argc, argv, i, a.autoplay); taken != 0) {
      if (taken < 0) return false;
    } else {
      std::cerr << "nightlatch: unknown option " << s << " (see --help)\n";
      return false;
    }
  }
  if (a.headless && a.frames < 0 && !a.autoplay.on) {
    std::cerr << "nightlatch: --headless needs --frames N\n";
    return false;
  }
  return true;
}

// The rest of the runtime after its platform; a data file with a mistake stops the start.
nl::app::StartStep StartStatus(nl::Runtime& runtime) {
  runtime.StartRest();
  if (const auto& error = runtime.StartupError()) {
    std::cerr << *error << "\n";
    return nl::app::StartStep::Failed;
  }
  return nl::app::StartStep::Done;
}

// The level (the house unless --level says otherwise) and the input script.
nl::app::StartStep LoadStatus(nl::Runtime& runtime, const Args& args) {
  std::string level = args.level.empty() ? nl::AssetsDir() + "/levels/house.json" : args.level;
  nl::NavMesh* nav = runtime.GetScene().Get<nl::NavMesh>();
  if (!args.bakeNavmesh.empty() && nav) nav->UseBakedFiles(false);
  if (auto error = runtime.LoadLevel(level)) {
    std::cerr << *error << "\n";
    return nl::app::StartStep::Failed;
  }
  if (!args.bakeNavmesh.empty()) {
    // For the tools that write levels: the mesh a launch then loads instead of building it.
    auto error = nav ? nav->SaveBaked(args.bakeNavmesh) : std::optional<std::string>("no navigation");
    if (error) std::cerr << "nightlatch: --bake-navmesh: " << *error << "\n";
    return error ? nl::app::StartStep::Failed : nl::app::StartStep::Baked;
  }
  if (!args.inputScript.empty())
    if (auto error = nl::LoadInputScript(runtime.GetScene(), args.inputScript)) {
      std::cerr << *error << "\n";
      return nl::app::StartStep::Failed;
    }
  return nl::app::StartStep::Done;
}

#ifndef __EMSCRIPTEN__
// After the first frame with the level: its time beside the loading card's (--launch-marks). Timed as a
// bare program times its one frame, after the driver has finished it.
void MarkFirstMenuFrame(nl::Scene& scene) {
  if (nl::LaunchMarked("first menu frame")) return;
  if (nl::LaunchMarksEnabled())
    if (nl::Platform* platform = scene.Get<nl::Platform>()) platform->FinishGl();
  nl::MarkLaunch("first frame");  // no card (headless): this one is the first
  nl::MarkLaunch("first menu frame");
}
#endif

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) return 2;

  nl::RuntimeOptions options;
  options.headless = args.headless;
  options.fullscreen = args.fullscreen;
  options.windowWidth = args.width;
  options.windowHeight = args.height;
  options.seed = args.seed;
  options.prefsDir = args.prefsDir;
  if (args.autoplay.on && args.prefsDir.empty() && !std::getenv("NIGHTLATCH_PREFS_DIR"))
    options.prefsDir = nl::app::MakeAutoplayPrefs(args.autoplay);
  options.app = {kProductName, kOrganisation, kVersion};
  options.registerGame = nl::game::RegisterGameComponents;
  options.storedKeys = nl::game::StoredPrefsKeys();
  options.loadingCard = kLoadingCard;
  // Pictures are read back only when asked for; otherwise the window takes the picture directly.
  options.readableFrames = !args.screenshot.empty() || !args.autoplay.shots.empty();
#ifdef __EMSCRIPTEN__
  // The page mounts IndexedDB here. The runtime lives on the heap: the browser's loop outlives main.
  // Only the window and its card are made here; the loop builds the rest once the page has shown it.
  if (options.prefsDir.empty()) options.prefsDir = "/prefs";
  auto* web = new nl::Runtime(options, nl::RuntimeStart::PlatformFirst);
  using nl::app::PageReady;
  nl::app::RunBrowserLoop(web, {[web] { return PageReady("prefs") ? StartStatus(*web) : nl::app::StartStep::Again; },
                                [web, args] {
                                  return PageReady("navigation") ? LoadStatus(*web, args) : nl::app::StartStep::Again;
                                }});
#else
  // The window shows its card before the rest is built.
  nl::Runtime runtime(options);
  if (args.listOperations) {
    // For tools that write levels: what a binding may call, one "Class.Operation" per line.
    for (const std::string& cls : runtime.Registry().Names())
      for (const auto& [op, info] : runtime.Registry().Find(cls)->operations) std::cout << cls << "." << op << "\n";
    return 0;
  }
  if (StartStatus(runtime) == nl::app::StartStep::Failed) return 2;
  switch (LoadStatus(runtime, args)) {
    case nl::app::StartStep::Failed: return args.bakeNavmesh.empty() ? 2 : 1;
    case nl::app::StartStep::Baked: return 0;
    default: break;
  }

  nl::Scene& scene = runtime.GetScene();
  // The automatic player runs its own frames; the scene dump and the screenshot then show where it ended.
  int autoplayStatus = 0;
  if (args.autoplay.on) {
    autoplayStatus = nl::app::RunAutoplay(runtime, args.autoplay, args.headless, args.seed);
    args.frames = 0;
  }
  const float dt = args.step > 0 ? args.step : 1.0f / 60.0f;
  int frames = 0;
  if (args.headless) {
    // Headless runs use a fixed frame time, so the same seed gives the same run.
    for (; frames < args.frames; ++frames) {
      runtime.RunFrame(dt);
      if (frames == 0) MarkFirstMenuFrame(scene);
    }
  } else {
    nl::Platform* platform = scene.Get<nl::Platform>();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // A fixed step makes a windowed run (a picture, a recording) the same on a slow machine as on a fast one.
    // The first frame shows the start itself, no time gone yet (the menu's fade still at full black:
    // the house beneath is drawn from the second frame on, while the menu already shows).
    float frameTime = args.step > 0 ? args.step : 0.0f;
    while ((args.frames < 0 || frames < args.frames) && !(platform && platform->QuitRequested())) {
      runtime.RunFrame(frameTime);
      if (++frames == 1) MarkFirstMenuFrame(scene);
      auto now = Clock::now();
      frameTime = args.step > 0 ? args.step : std::chrono::duration<float>(now - last).count();
      last = now;
    }
  }

  if (!args.screenshot.empty() && !nl::WriteScreenshotPng(scene, args.screenshot)) {
    std::cerr << "nightlatch: could not write a screenshot to " << args.screenshot
              << (args.headless ? " (headless runs draw nothing)" : "") << "\n";
    return 1;
  }
  if (!args.dumpScene.empty()) {
    std::ofstream out(args.dumpScene);
    out << nl::DumpScene(scene, runtime.Registry()).dump(2) << "\n";
    if (!out) {
      std::cerr << "nightlatch: cannot write " << args.dumpScene << "\n";
      return 1;
    }
  }
  if (args.autoplay.on) return autoplayStatus;
  if (args.headless)
    std::printf("nightlatch: frames=%d objects=%zu simulated=%.3fs\n", frames, scene.ObjectCount(),
                static_cast<double>(scene.GetClock().Now() + (frames > 0 ? dt : 0.0f)));
  return 0;
#endif
}
