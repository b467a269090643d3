// The audio backend on OpenAL Soft. Clips become 16-bit mono buffers on first use (or as soon as
// their copy is made, when preloaded), voices borrow sources from a pool of at most 256 and give them
// back when they stop, gains are clamped to 0..1, and the listener's gain is the global volume. Our
// world is y up with +z forward (left-handed); OpenAL is right-handed, so z is mirrored on the way in.
// A clip played while a worker is still making it (AudioClip::Queued) does not wait: the voice counts
// as playing and starts at the first Update after the clip is made. A clip nobody is making is made
// at once. Open() returns null when no device opens; callers then use NullAudio. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace nl {

class OpenAlAudio : public AudioBackend {
 public:
  static constexpr int kMaxSources = 256;

  // The default output device (honours ALSOFT_DRIVERS). Null with `error` set when it cannot open.
  static std::unique_ptr<OpenAlAudio> Open(std::string* error = nullptr);
  // A device that plays into memory when RenderStereo is called (ALC_SOFT_loopback): real mixing
  // with no hardware, for tests. Null when the extension is missing.
  static std::unique_ptr<OpenAlAudio> OpenLoopback(int sampleRate, std::string* error = nullptr);

  ~OpenAlAudio() override;

  const char* Name() const override { return name_.c_str(); }

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId v) override;
  void Play(VoiceId v, const AudioClip& clip, const VoiceSettings& s) override;
  void PlayOneShot(VoiceId v, const AudioClip& clip, const VoiceSettings& s) override;
  void Stop(VoiceId v) override;
  void SetPaused(VoiceId v, bool paused) override;
  void Apply(VoiceId v, const VoiceSettings& s) override;
  bool IsPlaying(VoiceId v) const override;
  float Time(VoiceId v) const override;
  void SetTime(VoiceId v, float seconds) override;
  void SetListener(float gain, const Vec3& position, const Quat& rotation) override;
  void SetAllPaused(bool paused) override;
  void Update(float elapsed) override;
  int SoundingCount() const override;

  // Uploads a clip before its first play: now, or at the first Update after a worker has made it.
  void Preload(const AudioClip& clip);
  // Clips preloaded or played that still wait for their copy.
  int WaitingClips() const;
  // Loopback devices only: mixes `frames` stereo float frames into `out` (2 * frames values).
  void RenderStereo(float* out, int frames);
  bool IsLoopback() const { return loopback_; }
  int PooledSources() const { return static_cast<int>(allSources_.size()); }

 private:
  struct Shot {
    const AudioClip* clip;
    VoiceSettings settings;
  };
  struct Voice {
    uint32_t source = 0;  // 0: none borrowed
    VoiceSettings settings;
    bool paused = false;
    std::vector<uint32_t> shots;
    const AudioClip* waiting = nullptr;  // the main clip, played before it was made
    float waitingOffset = 0;             // seconds to start it at
    std::vector<Shot> waitingShots;
  };

  OpenAlAudio() = default;
  bool Init(void* device, bool loopback, std::string* error);
  void MakeCurrent() const;
  uint32_t Buffer(const AudioClip& clip);
  bool MustWait(const AudioClip& clip) const;  // played before it was made: start it later
  void StartMain(Voice& voice, uint32_t buffer);
  void StartShot(Voice& voice, uint32_t buffer, const VoiceSettings& s);
  void StartWaiting();
  uint32_t Borrow();
  void Return(uint32_t source);
  void ApplyTo(uint32_t source, const VoiceSettings& s, bool withLoop) const;
  bool SourcePlaying(uint32_t source) const;

  void* device_ = nullptr;
  void* context_ = nullptr;
  bool loopback_ = false;
  int loopbackRate_ = 44100;
  bool devicePause_ = false;  // ALC_SOFT_pause_device
  bool allPaused_ = false;
  std::string name_;
  std::unordered_map<const AudioClip*, uint32_t> buffers_;
  std::vector<const AudioClip*> preloads_;  // preloaded, their copies not made yet
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<uint32_t> freeSources_;
  std::vector<uint32_t> allSources_;
  std::vector<uint32_t> pausedByUs_;
  bool poolFull_ = false;
  VoiceId next_ = 1;
};

}  // namespace nl
