/*
 * Keeps no sound, only the state of each voice, and moves clip positions forward in Update so that
 * clips end and loops wrap on time. Play and PlayOneShot store the clip's address and the
 * settings; the queries read what the last calls left there. Clips must therefore outlive the
 * voices that play them. An unknown voice id is ignored, or answered with false, zero or null.
 */
#include "engine/audio/null/NullAudio.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace nl {

VoiceId NullAudio::CreateVoice() {
  VoiceId id = next_++;
  voices_[id] = Voice{};
  return id;
}

void NullAudio::DestroyVoice(VoiceId v) { voices_.erase(v); }

// Restarts the main slot from zero even if it is already playing, and leaves running one-shots in
// place. They share the voice's pause flag, so clearing it lets them move on too.
void NullAudio::Play(VoiceId v, const AudioClip& clip, const VoiceSettings& s) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  Voice& voice = it->second;
  voice.clip = &clip;
  voice.settings = s;
  voice.position = 0;
  voice.playing = true;
  voice.paused = false;
  ++voice.plays;
  // An empty clip has nothing to play.
  if (clip.Duration() <= 0) {
    voice.playing = false;
    voice.clip = nullptr;
  }
}

void NullAudio::PlayOneShot(VoiceId v, const AudioClip& clip, const VoiceSettings& s) {
  auto it = voices_.find(v);
  if (it == voices_.end() || clip.Duration() <= 0) return;
  it->second.shots.push_back(Shot{&clip, 0, s.pitch, s.gain});
}

void NullAudio::Stop(VoiceId v) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  Voice& voice = it->second;
  voice.playing = false;
  voice.paused = false;
  voice.position = 0;
  voice.clip = nullptr;
  voice.shots.clear();
}

void NullAudio::SetPaused(VoiceId v, bool paused) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  // An idle voice does not take the flag, so a one-shot added later is not held back by an old
  // pause.
  if (it->second.playing || !it->second.shots.empty()) it->second.paused = paused;
}

void NullAudio::Apply(VoiceId v, const VoiceSettings& s) {
  auto it = voices_.find(v);
  if (it != voices_.end()) it->second.settings = s;
}

bool NullAudio::IsPlaying(VoiceId v) const {
  auto it = voices_.find(v);
  if (it == voices_.end()) return false;
  const Voice& voice = it->second;
  return !voice.paused && (voice.playing || !voice.shots.empty());
}

float NullAudio::Time(VoiceId v) const {
  auto it = voices_.find(v);
  return it == voices_.end() ? 0.0f : it->second.position;
}

void NullAudio::SetTime(VoiceId v, float seconds) {
  auto it = voices_.find(v);
  if (it == voices_.end() || !it->second.clip) return;
  it->second.position = std::clamp(seconds, 0.0f, it->second.clip->Duration());
}

void NullAudio::SetListener(float gain, const Vec3& position, const Quat& rotation) {
  listenerGain_ = ClampGain(gain);
  listenerPosition_ = position;
  listenerRotation_ = rotation;
}

void NullAudio::Update(float elapsed) {
  if (allPaused_ || elapsed <= 0) return;
  for (auto& [id, voice] : voices_) {
    if (voice.paused) continue;
    if (voice.playing && voice.clip) {
      float d = voice.clip->Duration();
      voice.position += elapsed * EffectivePitch(voice.settings.pitch);
      // A small tolerance keeps d / p seconds of 1/60 s frames from missing the end by rounding.
      if (voice.position + 1e-5f >= d) {
        if (voice.settings.loop) {
          // Keeps the overshoot so that loops do not drift: with d = 2, position 2.5 wraps to 0.5.
          // A position just short of the end, such as 1.999995, passes through fmod unchanged and
          // is set to 0 by the next test.
          voice.position = std::fmod(voice.position, d);
          if (voice.position + 1e-5f >= d) voice.position = 0;
        } else {
          voice.playing = false;
          voice.position = 0;
          voice.clip = nullptr;
        }
      }
    }
    for (auto& s : voice.shots) s.position += elapsed * EffectivePitch(s.pitch);
    std::erase_if(voice.shots, [](const Shot& s) { return s.position + 1e-5f >= s.clip->Duration(); });
  }
}

// The main slot and each one-shot count separately: a voice with both slots busy and two shots
// gives 3.
int NullAudio::SoundingCount() const {
  int n = 0;
  for (auto& [id, voice] : voices_)
    if (!voice.paused) n += (voice.playing ? 1 : 0) + static_cast<int>(voice.shots.size());
  return n;
}

// The pointer stays good while other voices come and go, until this voice is destroyed.
const NullAudio::Voice* NullAudio::Find(VoiceId v) const {
  auto it = voices_.find(v);
  return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace nl
