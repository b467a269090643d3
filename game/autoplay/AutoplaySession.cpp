/*
 * Drives one automatic-player session from first frame to printed summary. The loop in
 * RunAutoplaySession runs the game a frame at a time, and the player acts inside those frames,
 * handing each finished run back through a callback that prints it and samples memory. Frame times
 * go into two histograms, one for the whole session and one that the soak output restarts after
 * each run. When the loop ends, the player's reports and script are copied into the result, from
 * which the summary, the soak table, the script file and the JSON report are produced.
 */
#include "game/autoplay/AutoplaySession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <unistd.h>

#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Runtime.h"

namespace nl::autoplay {

namespace {

// Takes the vector by value because it sorts it. An even count averages the two middle values, so
// 10, 20, 30, 40 gives 25; an empty list gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

double Worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

std::string Fixed(double v, int digits = 1) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

}  // namespace

// The bin index is the time in whole microseconds: 16.6672 ms is 16667.2 us and lands in bin
// 16667. Zero or negative times go to bin 0, and everything from 99999 us up shares the last bin,
// which is why the exact maximum is kept separately.
void FrameTimes::Add(double ms) {
  double us = ms * 1000.0;
  size_t i = us <= 0 ? 0 : us >= static_cast<double>(kBins - 1) ? kBins - 1 : static_cast<size_t>(us);
  ++bins_[i];
  ++count_;
  worst_ = std::max(worst_, ms);
}

void FrameTimes::Clear() {
  std::fill(bins_.begin(), bins_.end(), 0u);
  count_ = 0;
  worst_ = 0;
}

// Walks the bins until half of the frames, rounded up, have been passed; with 4 frames that is the
// 2nd smallest. The answer is the middle of that bin, so bin 16667 reads as 16.6675 ms. The last
// bin has no upper edge, so it answers with the worst time instead.
double FrameTimes::Median() const {
  if (count_ == 0) return 0;
  long half = (count_ + 1) / 2, seen = 0;
  for (size_t i = 0; i < kBins; ++i) {
    seen += bins_[i];
    if (seen >= half) return i == kBins - 1 ? worst_ : (static_cast<double>(i) + 0.5) / 1000.0;
  }
  return worst_;
}

// The second field of statm is the resident size in pages, hence the page size factor: 25600 pages
// of 4096 bytes make 100 MiB.
double ResidentMiB() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(in >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Milliseconds are rounded to three decimals and MiB to one. The script and the memory samples
// taken after each run are left out of the JSON.
nlohmann::json SessionResult::ToJson() const {
  nlohmann::json j;
  j["runs"] = nlohmann::json::array();
  for (const RunReport& r : runs) j["runs"].push_back(r.ToJson());
  j["frames"] = frames;
  j["frameMsMedian"] = std::round(frameMs.Median() * 1000.0) / 1000.0;
  j["frameMsWorst"] = std::round(frameMs.Worst() * 1000.0) / 1000.0;
  j["residentStartMiB"] = std::round(residentStartMiB * 10.0) / 10.0;
  j["residentEndMiB"] = std::round(residentEndMiB * 10.0) / 10.0;
  j["interrupted"] = interrupted;
  return j;
}

SessionResult RunAutoplaySession(Runtime& runtime, const SessionOptions& options, std::ostream& out) {
  SessionResult result;
  Scene& scene = runtime.GetScene();
  AutoplayOptions play = options.play;
  // A record path turns recording on by itself; otherwise the script written at the end would have
  // no touches in it.
  play.record = play.record || !options.recordPath.empty();
  AutoPlayer player(scene, play);
  FrameTimes runFrames;  // of the run in progress
  // Called while a frame is still running, so that frame's time is added after the Clear below and
  // counts towards the next run.
  player.onRunEnd = [&](const RunReport& r) {
    out << r.Line() << "\n";
    for (const std::string& f : r.faults) out << "  fault: " << f << "\n";
    out.flush();
    result.residentAfterRunMiB.push_back(ResidentMiB());
    if (options.soakTable) {
      // As it goes, so a soak stopped early still tells how memory and frame time went.
      out << "  soak: resident " << Fixed(result.residentAfterRunMiB.back()) << " MiB, frame time median "
          << Fixed(runFrames.Median(), 3) << " ms, worst " << Fixed(runFrames.Worst(), 3) << " ms\n";
      out.flush();
      runFrames.Clear();
    }
  };
  result.residentStartMiB = ResidentMiB();
  // A run is at most a few soft-lock spans of game time (catches start it again); past that the session
  // stops whatever the player thinks.
  double limit = (play.softLockSeconds + 120.0) * (play.maxCatches + 1) * std::max(1, play.runs) + 600.0;
  // With the default options the limit is (1200 + 120) * 5 * 1 + 600 = 7200 s of game clock. A
  // positive maxGameSeconds replaces it, whether shorter or longer.
  if (options.maxGameSeconds > 0) limit = options.maxGameSeconds;
  Platform* platform = scene.Get<Platform>();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  float frameTime = options.frameTime;
  // Moments worth a picture, taken once each, a little after the goal begins so the screen shows it.
  struct Shot {
    const char* goal;
    const char* file;
    double delay;
    double since = -1;
    bool taken = false;
  } shots[] = {{"close the note", "house-play-note-view.png", 0.6},
               {"type the code", "autoplay-typing-the-code.png", 0.7},
               {"hide from the ghost", "autoplay-hiding-from-the-ghost.png", 1.0},
               {"pick the lock of gate 30 (holding)", "autoplay-picking-the-gate.png", 0.5},
               {"pick the lock of gate 30 (holding)", "house-play-lockpick-half.png", 1.25},
               {"look at the success screen", "house-play-success.png", 0.0}};
  while (!player.Done() && scene.GetClock().Now() < limit) {
    if (!options.shotsDir.empty()) {
      for (Shot& s : shots) {
        if (s.taken) continue;
        // Leaving the goal resets the timer, so the delay has to pass within one unbroken stretch
        // of it. A goal first seen at 10.0 s with a delay of 0.6 is taken on the first pass at
        // 10.6 s or later.
        if (player.Goal() != s.goal) {
          s.since = -1;
          continue;
        }
        double now = scene.GetClock().Now();
        if (s.since < 0) s.since = now;
        if (now - s.since >= s.delay) {
          // A failed write leaves the shot untaken, so it is tried again on the next pass while
          // the goal lasts.
          s.taken = WriteScreenshotPng(scene, options.shotsDir + "/" + s.file);
          if (s.taken) out << "autoplay: wrote " << options.shotsDir << "/" << s.file << "\n";
        }
      }
    }
    // Only RunFrame is timed; the screenshots above stay out of the frame statistics.
    auto t0 = Clock::now();
    runtime.RunFrame(frameTime);
    auto t1 = Clock::now();
    double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    result.frameMs.Add(ms);
    runFrames.Add(ms);
    ++result.frames;
    if (options.stopWhen && options.stopWhen()) break;
    if (!options.headless) {
      // In a window the next frame advances by the real time between the ends of the last two
      // frames, which includes work done outside RunFrame. The very first frame has no such
      // measure and uses the configured frame time.
      if (!options.fixedStep) frameTime = std::chrono::duration<float>(t1 - last).count();
      last = t1;
      if (platform && platform->QuitRequested()) {
        result.interrupted = true;
        break;
      }
    }
  }
  // Sampled before the reports and the script are copied, so those copies do not count as the
  // game's memory.
  result.residentEndMiB = ResidentMiB();
  result.runs = player.Reports();
  result.script = player.Script();

  int escaped = 0, softLocks = 0, stuck = 0, caught = 0;
  std::vector<double> times;
  for (const RunReport& r : result.runs) {
    escaped += r.outcome == "escaped";
    softLocks += r.outcome == "soft-lock";
    stuck += r.stuckGhosts;
    caught += r.caught;
    // Only escapes have an escape time; other outcomes would distort the median.
    if (r.outcome == "escaped") times.push_back(r.escapeSeconds);
  }
  out << "autoplay: " << result.runs.size() << " runs, " << escaped << " escaped, " << caught << " caught, "
      << softLocks << " soft-locks, " << stuck << " stuck ghosts";
  if (!times.empty()) out << ", median escape " << Fixed(Median(times)) << " s";
  if (result.interrupted) out << " (the window was closed)";
  else if (result.runs.size() < static_cast<size_t>(play.runs)) out << " (stopped after " << Fixed(scene.GetClock().Now()) << " s)";
  out << "\n";
  if (options.soakTable) out << SoakTable(result);

  if (!options.recordPath.empty()) {
    std::ofstream f(options.recordPath);
    f << "# Nightlatch input script recorded by the automatic player: seed " << options.seed << ", "
      << result.runs.size() << " runs, " << result.frames << " frames of " << Fixed(options.frameTime * 1000.0, 4)
      << " ms.\n# Replay on a fresh preferences folder with the same seed:\n#   nightlatch --headless --frames "
      << result.frames << " --seed " << options.seed << " --prefs EMPTY_DIR --input-script THIS_FILE\n"
      << result.script;
    // A file that did not open ignores the writes, so one check after them is enough. It costs
    // only a message: the session still returns its result.
    if (!f) out << "autoplay: cannot write " << options.recordPath << "\n";
  }
  if (!options.reportPath.empty()) {
    std::ofstream f(options.reportPath);
    f << result.ToJson().dump(2) << "\n";
    if (!f) out << "autoplay: cannot write " << options.reportPath << "\n";
  }
  return result;
}

// The map orders the rows by difficulty, and a difficulty without runs gets no row. It holds
// pointers into result.runs, which must not change while the table is built. A row without escapes
// shows 0.0 for both escape times.
std::string SoakTable(const SessionResult& result) {
  std::map<int, std::vector<const RunReport*>> byLevel;
  for (const RunReport& r : result.runs) byLevel[r.difficulty].push_back(&r);
  std::string t = "| difficulty | runs | escapes | catches | soft-locks | stuck ghosts | median escape (s) | worst escape (s) |\n"
                  "|---|---|---|---|---|---|---|---|\n";
  for (auto& [level, runs] : byLevel) {
    int esc = 0, cat = 0, soft = 0, stuck = 0;
    std::vector<double> times;
    for (const RunReport* r : runs) {
      esc += r->outcome == "escaped";
      cat += r->caught;
      soft += r->outcome == "soft-lock";
      stuck += r->stuckGhosts;
      if (r->outcome == "escaped") times.push_back(r->escapeSeconds);
    }
    t += "| " + std::to_string(level) + " | " + std::to_string(runs.size()) + " | " + std::to_string(esc) + " | " +
         std::to_string(cat) + " | " + std::to_string(soft) + " | " + std::to_string(stuck) + " | " +
         Fixed(Median(times)) + " | " + Fixed(Worst(times)) + " |\n";
  }
  t += "\nframe time: median " + Fixed(result.frameMs.Median(), 3) + " ms, worst " + Fixed(result.frameMs.Worst(), 3) +
       " ms over " + std::to_string(result.frames) + " frames\n";
  // If no run finished, the starting figure stands in for the one after the first run.
  double first = result.residentAfterRunMiB.empty() ? result.residentStartMiB : result.residentAfterRunMiB.front();
  t += "resident memory: " + Fixed(result.residentStartMiB) + " MiB at start, " + Fixed(first) +
       " MiB after the first run, " + Fixed(result.residentEndMiB) + " MiB at the end\n";
  return t;
}

}  // namespace nl::autoplay
