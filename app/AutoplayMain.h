// The app's automatic-player options: --autoplay [--difficulty D|all] [--runs N] [--autoplay-report FILE]
// [--record FILE] [--soak]. Kept apart from main.cpp's own options.
#pragma once

#include <cstdint>
#include <string>

namespace nl {
class Runtime;
}

namespace nl::app {

struct AutoplayArgs {
  bool on = false;
  int difficulty = -1;   // -1: the stored one
  bool allDifficulties = false;
  int runs = 1;
  std::string report;
  std::string record;
  std::string shots;     // folder for the screenshots of the notable moments
  bool soak = false;     // print the soak table
  bool fixedStep = false;  // windowed: simulate at the fixed step, as headless
  std::string tempPrefs; // the fresh preferences folder made for the session, removed after it
};

// Takes argv[i] (and its value) when it is an autoplay option: 1 taken, 0 not ours, -1 a bad value.
int ParseAutoplayArg(int argc, char** argv, int& i, AutoplayArgs& a);
// The lines --help prints for these options.
const char* AutoplayHelp();
// A fresh preferences folder for a session that was given none (so a recording replays from the same
// start and the player's own settings stay untouched).
std::string MakeAutoplayPrefs(AutoplayArgs& a);
// Plays the runs on the loaded game; the exit status (0 when every run escaped).
int RunAutoplay(Runtime& runtime, AutoplayArgs& a, bool headless, uint32_t seed);

}  // namespace nl::app
