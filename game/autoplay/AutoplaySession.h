// Runs the automatic player on a loaded game until its runs are done: frame after frame, at a fixed
// frame time headless or at the real one in a window, printing one line per run and a closing summary,
// and optionally the JSON report, the input script of the whole session and the soak table (escapes,
// catches, soft-locks, stuck ghosts, escape and frame times, resident memory). Used by the app's
// --autoplay and by the tests. Main thread only.
#pragma once

#include <functional>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/autoplay/AutoPlayer.h"

namespace nl {
class Runtime;
}

namespace nl::autoplay {

struct SessionOptions {
  AutoplayOptions play;
  bool headless = true;
  float frameTime = 1.0f / 60.0f;  // seconds per frame headless
  std::string recordPath;          // write the input script here
  std::string reportPath;          // write the runs as JSON here
  bool soakTable = false;          // print the soak table at the end
  uint32_t seed = 1;               // for the script's header
  std::string shotsDir;             // windowed: screenshots of typing the code, hiding, picking the gate
  double maxGameSeconds = 0;       // stop the session at this clock time (0: when the runs are done)
  bool fixedStep = false;          // windowed too: `frameTime` per frame, so the run is the headless one
  std::function<bool()> stopWhen;  // checked after every frame: stop the session once it holds
};

// Frame times kept in fixed bins (a microsecond wide, up to 100 ms), so a soak of millions of frames
// measures the game's memory and not a growing list of its own.
class FrameTimes {
 public:
  FrameTimes() : bins_(kBins, 0) {}
  void Add(double ms);
  void Clear();
  double Median() const;  // ms, to the microsecond; 0 with no frame
  double Worst() const { return worst_; }
  long Count() const { return count_; }

 private:
  static constexpr size_t kBins = 100000;
  std::vector<uint32_t> bins_;
  long count_ = 0;
  double worst_ = 0;
};

struct SessionResult {
  std::vector<RunReport> runs;
  long frames = 0;
  FrameTimes frameMs;                // wall time of the frames
  double residentStartMiB = 0, residentEndMiB = 0;
  std::vector<double> residentAfterRunMiB;
  std::string script;                // the input script, when recording
  bool interrupted = false;          // the window was closed first
  nlohmann::json ToJson() const;
};

// Plays until every run is done (or the window closes). Prints to `out`.
SessionResult RunAutoplaySession(Runtime& runtime, const SessionOptions& options, std::ostream& out);

// The soak table of a session, one row per difficulty played.
std::string SoakTable(const SessionResult& result);

// Resident memory of this process, MiB (0 where it cannot be read).
double ResidentMiB();

}  // namespace nl::autoplay
