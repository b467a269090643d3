/*
 * Plays one named clip, plus one-shots, through a voice that the scene's AudioSystem backend
 * provides. Attach() finds the system, creates the voice and registers the source; Play() and
 * PlayOneShot() repeat it in case Awake() found no system. The public fields are gathered by
 * Settings() and sent with each start, by the setters, and by Sync(). A null system_ means there
 * is no voice, so the other methods check it before touching the backend.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl {

AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf<AudioSource>(o),
      clip(o.clip),
      playOnAwake(o.playOnAwake),
      loop(o.loop),
      volume(o.volume),
      pitch(o.pitch),
      mute(o.mute),
      spatial(o.spatial),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance) {}

// After Detach() system_ is null, so a source that outlives the AudioSystem touches neither the
// backend nor the list. Otherwise the voice is given back and the raw pointer leaves the system's
// list, which would dangle if it stayed.
AudioSource::~AudioSource() {
  if (!system_) return;
  system_->Backend().DestroyVoice(voice_);
  system_->Remove(this);
}

bool AudioSource::Attach() {
  // Attaching twice would create a second voice and register the source twice.
  if (system_) return true;
  system_ = GetScene().Get<AudioSystem>();
  if (!system_) return false;
  voice_ = system_->Backend().CreateVoice();
  system_->Add(this);
  return true;
}

void AudioSource::Detach() {
  system_ = nullptr;
  voice_ = 0;
  sounding_.clear();
  paused_ = false;
}

VoiceSettings AudioSource::Settings() const {
  VoiceSettings s;
  s.loop = loop;
  s.pitch = pitch;
  // Muting sets the gain to zero instead of stopping, so the clip runs on and is heard again in
  // mid-course. The volume is clamped here too because the field can be written without
  // SetVolume().
  s.gain = mute ? 0.0f : ClampGain(volume);
  s.spatial = spatial;
  if (spatial) s.position = GetTransform().Position();
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  return s;
}

void AudioSource::Awake() { Attach(); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled() || !Attach()) return;
  const AudioClip* c = system_->FindClip(clip.name);
  if (!c) {
    // An unknown or empty clip name silences the voice, so the previous clip does not play on
    // under a new name.
    Stop();
    return;
  }
  system_->Backend().Play(voice_, *c, Settings());
  sounding_ = clip.name;
  paused_ = false;
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (!IsActiveAndEnabled() || !Attach()) return;
  const AudioClip* c = system_->FindClip(clipName);
  if (!c) return;
  VoiceSettings s = Settings();
  s.loop = false;
  // The scale multiplies the source's own gain: volume 0.5 with scale 0.5 gives 0.25. A muted
  // source gives 0 at any finite scale. sounding_ is left alone, since a one-shot is not the
  // source's main clip.
  s.gain = ClampGain(s.gain * volumeScale);
  system_->Backend().PlayOneShot(voice_, *c, s);
}

void AudioSource::Stop() {
  if (system_) system_->Backend().Stop(voice_);
  sounding_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  // A source that is not playing does not become paused, so a later UnPause() has no effect on it.
  if (!system_ || !IsPlaying()) return;
  system_->Backend().SetPaused(voice_, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!system_ || !paused_) return;
  system_->Backend().SetPaused(voice_, false);
  paused_ = false;
}

bool AudioSource::IsPlaying() const { return system_ && system_->Backend().IsPlaying(voice_); }

float AudioSource::Time() const { return system_ ? system_->Backend().Time(voice_) : 0.0f; }

void AudioSource::SetTime(float seconds) {
  if (system_) system_->Backend().SetTime(voice_, seconds);
}

void AudioSource::SetClip(const std::string& name) {
  if (name == clip.name) return;
  clip.name = name;
  if (!sounding_.empty()) Stop();
}

void AudioSource::SetLoop(bool on) {
  loop = on;
  if (system_) system_->Backend().Apply(voice_, Settings());
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  if (system_) system_->Backend().Apply(voice_, Settings());
}

void AudioSource::SetVolume(float v) {
  volume = ClampGain(v);
  if (system_) system_->Backend().Apply(voice_, Settings());
}

void AudioSource::SetMute(bool m) {
  mute = m;
  if (system_) system_->Backend().Apply(voice_, Settings());
}

float AudioSource::ClipLength() const {
  // Falls back to the scene's system, so the length can be asked for before the source has
  // attached.
  AudioSystem* a = system_ ? system_ : GetScene().Get<AudioSystem>();
  const AudioClip* c = a ? a->FindClip(clip.name) : nullptr;
  return c ? c->Duration() : 0.0f;
}

void AudioSource::Sync() {
  if (!system_) return;
  // Catches a clip name written straight to the field. The old clip is stopped before Apply() so
  // that the new settings are not put on it.
  if (!sounding_.empty() && sounding_ != clip.name) Stop();
  system_->Backend().Apply(voice_, Settings());
}

}  // namespace nl
