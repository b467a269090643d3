// A sound emitter on an object: one clip by name, played, stopped, paused, looped, at a pitch and a
// volume, plus fire-and-forget one-shots. The fields are the level's settings and may be changed at
// any time; changes reach the device at the end of the frame, the setters apply them at once.
// A source plays only while it is enabled on an active object: disabling it stops it, and a source
// with playOnAwake starts whenever it becomes enabled. Changing the clip stops what plays.
// Without an AudioSystem in the scene nothing plays and IsPlaying() is false. Main thread only.
#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipName.h"
#include "engine/core/Component.h"

namespace nl {

class AudioSystem;

class AudioSource : public ComponentOf<AudioSource> {
 public:
  ClipName clip;            // the clip Play() starts ("door_open")
  bool playOnAwake = false; // start when enabled
  bool loop = false;        // repeat; turned off while playing, the clip ends at the end of its pass
  float volume = 1;         // 0..1
  float pitch = 1;          // playback rate; 2 plays twice as fast and an octave up; sign ignored
  bool mute = false;
  bool spatial = false;     // true: placed at the object and fading with distance from the ear
  float minDistance = 1;    // metres, full volume up to here (spatial only)
  float maxDistance = 30;   // metres, no further fall-off beyond (spatial only)

  AudioSource() = default;
  AudioSource(const AudioSource& o);  // settings only; the copy has its own voice
  ~AudioSource() override;

  void Play();   // from the start of `clip`
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const std::string& clipName, float volumeScale = 1);
  bool IsPlaying() const;  // false while paused
  bool IsPaused() const { return paused_; }
  float Time() const;      // seconds into the clip
  void SetTime(float seconds);

  const std::string& Clip() const { return clip.name; }
  void SetClip(const std::string& name);
  void SetLoop(bool on);
  void SetPitch(float p);
  void SetVolume(float v);
  void SetMute(bool m);
  float ClipLength() const;  // seconds of `clip` at pitch 1; 0 when unknown

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // AudioSystem: sends the settings to the device; a clip changed through the field stops the old one.
  void Sync();
  void Detach();  // the AudioSystem is going away

 private:
  bool Attach();
  VoiceSettings Settings() const;

  AudioSystem* system_ = nullptr;
  VoiceId voice_ = 0;
  std::string sounding_;  // the clip the voice was started with
  bool paused_ = false;
};

}  // namespace nl
