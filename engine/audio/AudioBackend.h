// What the AudioSystem asks of a sound device. A voice is one AudioSource's playback slot: its main
// clip plus any one-shots fired on it. Two implementations: NullAudio (keeps the same state and ends
// clips by the clock; tests and CI) and OpenAlAudio (OpenAL Soft). Backends never see components.
// Main thread only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace nl {

class AudioClip;

using VoiceId = uint32_t;  // 0 is none

struct VoiceSettings {
  bool loop = false;
  float pitch = 1;       // playback rate; see EffectivePitch
  float gain = 1;        // 0..1 (volume, zero when muted)
  bool spatial = false;  // false: heard at the listener, whatever its position
  Vec3 position{};       // world metres, when spatial
  float minDistance = 1;   // metres: full volume up to here
  float maxDistance = 30;  // metres: no further fall-off beyond
};

// Pitch as the device plays it: a rate of |pitch|, kept between 0.01 and 3 (devices cannot play
// backwards, and a zero rate would never end).
inline float EffectivePitch(float pitch) { return std::clamp(std::fabs(pitch), 0.01f, 3.0f); }
inline float ClampGain(float g) { return std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 0.0f; }

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual const char* Name() const = 0;  // "null", "OpenAL Soft: <device>"
  virtual bool IsNull() const { return false; }

  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId v) = 0;  // stops whatever it plays

  // Starts `clip` from its beginning on the voice's main slot, replacing what it played.
  virtual void Play(VoiceId v, const AudioClip& clip, const VoiceSettings& s) = 0;
  // Plays `clip` once beside the main slot; it cannot be changed, only stopped with the voice.
  virtual void PlayOneShot(VoiceId v, const AudioClip& clip, const VoiceSettings& s) = 0;
  virtual void Stop(VoiceId v) = 0;               // main slot and one-shots; time goes back to 0
  virtual void SetPaused(VoiceId v, bool paused) = 0;
  virtual void Apply(VoiceId v, const VoiceSettings& s) = 0;  // live changes of loop, pitch, gain, place

  virtual bool IsPlaying(VoiceId v) const = 0;    // main slot or a one-shot sounding; false while paused
  virtual float Time(VoiceId v) const = 0;        // seconds into the main clip
  virtual void SetTime(VoiceId v, float seconds) = 0;

  // The ear: overall gain 0..1 (global volume, zero with no listener) and pose.
  virtual void SetListener(float gain, const Vec3& position, const Quat& rotation) = 0;
  // Everything holds while the game is in the background.
  virtual void SetAllPaused(bool paused) = 0;

  // Once per frame with the clock time that passed since the last call (seconds).
  virtual void Update(float elapsed) = 0;

  virtual int SoundingCount() const = 0;  // main slots and one-shots playing now
};

}  // namespace nl
