// The split times of a run: when each step of the escape chain was first done, in seconds of running
// time, and the best run per difficulty as the preferences keep it ("orvik_bestTime<d>" with that run's
// splits in "orvik_bestSplits<d>"). Plain bookkeeping with no scene, so the rules are tested alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nl {
class Prefs;
}

namespace nl::game {

class RunSplits {
 public:
  // The steps of the chain, in the order a run takes them.
  enum Step { kNote, kSafe, kKey, kKeyDoor, kLockpick, kGate, kSteps };
  // The catalogue key naming each step on the success screen.
  static constexpr std::string_view kStepKeys[kSteps] = {"splitNote",    "splitSafe",     "splitKey",
                                                          "splitKeyDoor", "splitLockpick", "splitGate"};
  static constexpr int kNotTaken = -1;
  // A success quicker than this many seconds is not taken as a best (as for the overall best time).
  static constexpr int kBestFloor = 2;

  // Every step not yet taken.
  static std::vector<float> Fresh() { return std::vector<float>(kSteps, static_cast<float>(kNotTaken)); }
  // Marks `step` done at `seconds` unless it already was; true when this call marked it.
  static bool Record(std::vector<float>& splits, int step, float seconds);
  // Whole seconds per step, kNotTaken where not taken.
  static std::vector<int> Whole(const std::vector<float>& splits);

  struct Best {
    int time = 0;             // 0: no best yet at this difficulty
    std::vector<int> splits;  // kSteps entries, kNotTaken where unknown
  };
  // The best run kept for `difficulty` (0..3); a difficulty outside that range has none.
  static Best Stored(const Prefs& prefs, int difficulty);
  // Keeps a success of `time` whole seconds at `difficulty` as its best when there is none yet or it is
  // quicker; true when it was kept. Nothing is saved to disk here.
  static bool StoreIfBest(Prefs& prefs, int difficulty, int time, const std::vector<float>& splits);

  // "12,40,-1,..." and back; a damaged text gives kNotTaken for what cannot be read.
  static std::string Encode(const std::vector<int>& splits);
  static std::vector<int> Decode(std::string_view text);
};

}  // namespace nl::game
