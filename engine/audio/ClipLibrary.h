// Every clip the game can play, by name: synthesised from a clips file (see ClipSynth.h) or read from
// WAV files it names. Owned by the AudioSystem; clips keep their address for the library's lifetime.
// Main thread only. After StartRendering() the clips' 16-bit copies are made for a device, the longest
// first, while the game goes on: on two worker threads, or a few per frame by MakeSome() in a build
// without threads (the browser's). Lookups never wait for them; loading or adding clips does.
#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace nl {

class ClipLibrary {
 public:
  ClipLibrary() = default;
  ClipLibrary(ClipLibrary&& o) noexcept;  // waits for o's workers first
  ~ClipLibrary();

  // Adds the clips of a file; on a mistake nothing is added and the message reads
  // "clips.json: /clips/door_open/layers/0/freq: expected ..., got ...".
  std::optional<std::string> LoadFile(const std::string& path);
  // `name` is used in messages; WAV files are read from `baseDir`.
  std::optional<std::string> LoadText(const std::string& text, const std::string& name, const std::string& baseDir);

  // Adds (or replaces) a clip made in code, e.g. by a test: its samples, or how to make them when needed.
  const AudioClip& Add(std::string name, std::vector<float> samples, int sampleRate = 44100);
  const AudioClip& Add(std::string name, float duration, int sampleRate, AudioClip::Renderer render);

  const AudioClip* Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  size_t Size() const { return clips_.size(); }

  enum class Makers { Workers, Frames };
#ifdef __EMSCRIPTEN__
  static constexpr Makers kDefaultMakers = Makers::Frames;  // no threads
#else
  static constexpr Makers kDefaultMakers = Makers::Workers;
#endif
  static constexpr int kWorkers = 2;

  // Queues every clip's 16-bit copy (AudioClip::MakePcm16) and returns at once. Workers: made on
  // kWorkers threads. Frames: made only when MakeSome() is called.
  void StartRendering(Makers makers = kDefaultMakers) const;
  // Frames to Workers: the clips still queued are made on worker threads from now on.
  void StartWorkers() const;
  // Frames only: makes queued clips, those a device waits for first, until `budget` has passed (at
  // least one). Returns how many are still queued. With workers it does nothing and returns 0.
  int MakeSome(std::chrono::microseconds budget) const;
  // Waits for the workers, then makes whatever is still queued.
  void FinishRendering() const;
  // Every clip made for a device at once (the benchmark).
  void RenderAll() const;

 private:
  void JoinWorkers() const;
  const AudioClip* NextQueued() const;  // takes the next clip to make, or null

  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  mutable std::mutex queueMutex_;
  mutable std::vector<const AudioClip*> queue_;  // longest first; entries are cleared when taken
  mutable Makers makers_ = kDefaultMakers;
  mutable std::atomic<bool> stop_{false};
  mutable std::vector<std::future<void>> rendering_;  // last: joined before the rest goes
};

// The clips file used when none is given: $NIGHTLATCH_ASSETS/audio/clips.json, else
// ./assets/audio/clips.json, else the one in the source tree.
std::string DefaultClipsFile();

}  // namespace nl
