/*
 * Keeps the first time of each step in a vector owned by the caller, and the best run per
 * difficulty in the preferences. StoreIfBest compares against Stored, then writes the run through
 * Whole and Encode; Stored reads it back through Decode. Nothing is held between calls.
 */
#include "game/run/RunSplits.h"

#include <charconv>
#include <cmath>

#include "engine/core/Prefs.h"
#include "game/common/StoredKeys.h"

namespace nl::game {

namespace {

// Guards the key arrays: it has to pass before a difficulty is cast to size_t, where a negative
// one would become a huge index.
bool KnownDifficulty(int difficulty) { return difficulty >= 0 && difficulty < 4; }

}  // namespace

bool RunSplits::Record(std::vector<float>& splits, int step, float seconds) {
  if (step < 0 || step >= kSteps) return false;
  // An empty or short vector is filled up with "not taken"; times already in it stay.
  if (splits.size() < static_cast<size_t>(kSteps)) splits.resize(kSteps, static_cast<float>(kNotTaken));
  float& at = splits[static_cast<size_t>(step)];
  // Zero counts as taken, so a step done at once is not overwritten.
  if (at >= 0) return false;
  // A negative time would read as "not taken", so it becomes 0.
  at = seconds < 0 ? 0 : seconds;
  return true;
}

std::vector<int> RunSplits::Whole(const std::vector<float>& splits) {
  std::vector<int> out(kSteps, kNotTaken);
  for (size_t i = 0; i < out.size() && i < splits.size(); ++i)
    if (splits[i] >= 0) out[i] = static_cast<int>(splits[i]);
  return out;
}

RunSplits::Best RunSplits::Stored(const Prefs& prefs, int difficulty) {
  Best best;
  best.splits.assign(kSteps, kNotTaken);
  if (!KnownDifficulty(difficulty)) return best;
  const size_t d = static_cast<size_t>(difficulty);
  best.time = prefs.GetInt(keys::kBestTimeByDifficulty[d]);
  if (best.time < 0) best.time = 0;
  best.splits = Decode(prefs.GetString(keys::kBestSplitsByDifficulty[d]));
  return best;
}

bool RunSplits::StoreIfBest(Prefs& prefs, int difficulty, int time, const std::vector<float>& splits) {
  if (!KnownDifficulty(difficulty) || time < kBestFloor) return false;
  const Best before = Stored(prefs, difficulty);
  // An equal time keeps the older run and its splits.
  if (before.time != 0 && time >= before.time) return false;
  const size_t d = static_cast<size_t>(difficulty);
  prefs.SetInt(std::string(keys::kBestTimeByDifficulty[d]), time);
  prefs.SetString(std::string(keys::kBestSplitsByDifficulty[d]), Encode(Whole(splits)));
  return true;
}

std::string RunSplits::Encode(const std::vector<int>& splits) {
  std::string out;
  for (size_t i = 0; i < splits.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(splits[i] < 0 ? kNotTaken : splits[i]);
  }
  return out;
}

// Items are read by position, so a bad one costs only its own step: "12,,x,40" gives 12, -1, -1,
// 40, -1, -1. Items beyond kSteps are ignored.
std::vector<int> RunSplits::Decode(std::string_view text) {
  std::vector<int> out(kSteps, kNotTaken);
  size_t step = 0;
  while (step < out.size() && !text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    int value = kNotTaken;
    const auto [end, err] = std::from_chars(item.data(), item.data() + item.size(), value);
    // The whole item must be a number: "12s" parses as 12 but stops early, so it counts as not
    // taken.
    out[step] = (err == std::errc() && end == item.data() + item.size() && value >= 0) ? value : kNotTaken;
    ++step;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

}  // namespace nl::game
