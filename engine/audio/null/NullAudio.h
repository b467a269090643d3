// The audio backend with no device: it keeps every voice's state as a real one would and ends clips by
// the clock (a clip of d seconds at pitch p plays for d / |p| seconds of game time; loops wrap).
// CI, headless runs and tests use it; tests may inspect what each voice is doing.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace nl {

class NullAudio : public AudioBackend {
 public:
  struct Shot {
    const AudioClip* clip = nullptr;
    float position = 0;  // seconds into the clip
    float pitch = 1;
    float gain = 1;
  };
  struct Voice {
    const AudioClip* clip = nullptr;  // what the main slot plays, null when stopped
    VoiceSettings settings;
    float position = 0;  // seconds into the main clip
    bool playing = false;
    bool paused = false;
    int plays = 0;       // how many times Play started the main slot
    std::vector<Shot> shots;
  };

  const char* Name() const override { return "null"; }
  bool IsNull() const override { return true; }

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
  void SetAllPaused(bool paused) override { allPaused_ = paused; }
  void Update(float elapsed) override;
  int SoundingCount() const override;

  const Voice* Find(VoiceId v) const;
  float ListenerGain() const { return listenerGain_; }
  const Vec3& ListenerPosition() const { return listenerPosition_; }
  bool AllPaused() const { return allPaused_; }

 private:
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  float listenerGain_ = 1;
  Vec3 listenerPosition_{};
  Quat listenerRotation_{};
  bool allPaused_ = false;
};

}  // namespace nl
