// One sound the game can play: a name, a length and mono samples. Clips are owned by the ClipLibrary
// of the AudioSystem and live as long as it does, so backends may keep pointers to them.
//
// Samples are made when asked for: synthesised clips cost nothing until someone needs them, and the
// null backend only ever needs the duration. A device gets a 16-bit copy (MakePcm16 on a worker, then
// TakePcm16 hands it over); the float samples made for it are dropped as soon as it exists, so they
// are never held beside the device's own copy. Float samples are kept only when Samples() was asked
// for (tests, nl_render_clips, the benchmark) or when they cannot be made again (clips read from WAV
// files or made in code).
//
// Thread safety: MakePcm16 may run on a worker while the main thread calls anything else; a call that
// needs what the worker is making waits for that clip only. Everything else is main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nl {

class AudioClip {
 public:
  using Renderer = std::function<std::vector<float>()>;

  AudioClip(std::string name, float duration, int sampleRate, Renderer render)
      : name_(std::move(name)), duration_(duration), sampleRate_(sampleRate), render_(std::move(render)) {}
  AudioClip(std::string name, std::vector<float> samples, int sampleRate)
      : name_(std::move(name)),
        duration_(sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f),
        sampleRate_(sampleRate),
        samples_(std::move(samples)),
        ready_(true) {}
  // Replacing a clip keeps its address (see ClipLibrary); nothing may be making it meanwhile.
  AudioClip(AudioClip&& o) noexcept { *this = std::move(o); }
  AudioClip& operator=(AudioClip&& o) noexcept;

  const std::string& Name() const { return name_; }
  float Duration() const { return duration_; }  // seconds at pitch 1
  int SampleRate() const { return sampleRate_; }  // Hz

  // Mono samples in [-1, 1], Duration() * SampleRate() of them, made now when not held (and kept).
  const std::vector<float>& Samples() const;
  bool SamplesReady() const;

  // The 16-bit copy a device plays: each sample clamped to [-1, 1], times 32767, rounded.
  // MakePcm16 makes and keeps it (a worker's job) while the clip is Queued(); TakePcm16 hands it over,
  // making it first when it is not there, and keeps nothing: a second device makes it again.
  void MakePcm16() const;
  std::vector<int16_t> TakePcm16() const;
  // True once MakePcm16 has finished and the copy waits to be taken; never waits.
  bool Pcm16Ready() const { return pcmReady_.load(std::memory_order_acquire); }

  // Whether a worker (or the per-frame maker of a build without threads) will make the 16-bit copy
  // (set by ClipLibrary::StartRendering): a device may then start the clip once it is there rather
  // than make it at once.
  bool Queued() const { return queued_.load(std::memory_order_acquire); }
  void SetQueued(bool q) const { queued_.store(q, std::memory_order_release); }
  // A device is waiting to play the clip: makers take it before the others.
  bool Wanted() const { return wanted_.load(std::memory_order_acquire); }
  void Want() const { wanted_.store(true, std::memory_order_release); }

 private:
  std::vector<int16_t> ConvertLocked() const;

  std::string name_;
  float duration_ = 0;
  int sampleRate_ = 44100;
  Renderer render_;
  mutable std::mutex mutex_;  // guards samples_, ready_ and pcm_
  mutable std::vector<float> samples_;
  mutable bool ready_ = false;
  mutable std::vector<int16_t> pcm_;
  mutable std::atomic<bool> pcmReady_{false};
  mutable std::atomic<bool> queued_{false};
  mutable std::atomic<bool> wanted_{false};
};

// The 16-bit form of float samples, as a device is handed them.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);

}  // namespace nl
