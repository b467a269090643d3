/*
 * Maps voices onto a shared pool of OpenAL sources, and clips onto buffers that are uploaded once
 * and kept until the destructor. Play and PlayOneShot start a source at once or, while MustWait
 * holds, note the clip in the voice for StartWaiting to pick up. Update runs StartWaiting and then
 * returns finished sources to the pool, so without regular updates the pool can run dry. Public
 * methods make this object's context current before touching sources, buffers or the listener, and
 * the private helpers rely on that. A source or buffer of 0 means none.
 */
#include "engine/audio/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace nl {

namespace {

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

struct LoopbackApi {
  LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT supported = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
};

// Looks the functions up once, on the first call. Without the extension the pointers stay null,
// which OpenLoopback checks before it uses them.
const LoopbackApi& Loopback() {
  static LoopbackApi api = [] {
    LoopbackApi a;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return a;
    a.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    a.supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    a.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    return a;
  }();
  return api;
}

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(std::string* error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (error) *error = "no OpenAL output device could be opened";
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<OpenAlAudio> a(new OpenAlAudio());
  // A failed Init has already closed the device, and the destructor then returns early because
  // context_ is still null.
  if (!a->Init(device, false, error)) return nullptr;
  return a;
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::OpenLoopback(int sampleRate, std::string* error) {
  const LoopbackApi& api = Loopback();
  if (!api.open || !api.supported || !api.render) {
    if (error) *error = "OpenAL has no ALC_SOFT_loopback";
    return nullptr;
  }
  ALCdevice* device = api.open(nullptr);
  if (!device) {
    if (error) *error = "the OpenAL loopback device could not be opened";
    return nullptr;
  }
  if (!api.supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    // No object owns the device yet, so it has to be closed by hand.
    alcCloseDevice(device);
    if (error) *error = "the OpenAL loopback device cannot render stereo float";
    return nullptr;
  }
  std::unique_ptr<OpenAlAudio> a(new OpenAlAudio());
  // Init reads this rate for the context attributes, so it must be set first.
  a->loopbackRate_ = sampleRate;
  if (!a->Init(device, true, error)) return nullptr;
  return a;
}

bool OpenAlAudio::Init(void* device, bool loopback, std::string* error) {
  device_ = device;
  loopback_ = loopback;
  std::vector<ALCint> attrs;
  if (loopback) {
    attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
             ALC_FREQUENCY, loopbackRate_};
  }
  attrs.insert(attrs.end(), {ALC_MONO_SOURCES, kMaxSources});
#ifndef __EMSCRIPTEN__
  // No effect sends: nothing here uses effects, and each voice of the context's 256 carries the
  // buffers of every send (0.75 MB for the default two).
  attrs.insert(attrs.end(), {ALC_MAX_AUXILIARY_SENDS, 0});
#endif
  // The attribute list ends with a zero.
  attrs.push_back(0);
  ALCcontext* ctx = alcCreateContext(Dev(device), attrs.data());
  if (!ctx) {
    if (error) *error = "the OpenAL context could not be created";
    alcCloseDevice(Dev(device));
    device_ = nullptr;
    return false;
  }
  context_ = ctx;
  alcMakeContextCurrent(ctx);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // A loopback device leaves this false, so SetAllPaused pauses its sources one by one.
  devicePause_ = !loopback && alcIsExtensionPresent(Dev(device), "ALC_SOFT_pause_device");
  const ALCchar* n = alcGetString(Dev(device), ALC_DEVICE_SPECIFIER);
  name_ = std::string(loopback ? "OpenAL Soft loopback" : "OpenAL Soft: ") + (loopback || !n ? "" : n);
  // OpenAL holds an error until it is read; this drops one left over from the setup calls.
  alGetError();
  return true;
}

// The order matters: a buffer cannot be deleted while a source still holds it, and a device cannot
// be closed before its context is gone. allSources_ lists borrowed and free sources alike, so
// voices need no separate cleanup.
OpenAlAudio::~OpenAlAudio() {
  if (!context_) return;
  MakeCurrent();
  for (ALuint s : allSources_) {
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
  }
  if (!allSources_.empty()) alDeleteSources(static_cast<ALsizei>(allSources_.size()), allSources_.data());
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(context_));
  alcCloseDevice(Dev(device_));
}

// The current context is shared by the whole process, so a second OpenAlAudio, such as a loopback
// one in a test, may have switched it. Comparing first avoids needless switches.
void OpenAlAudio::MakeCurrent() const {
  if (alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
}

// Returns the clip's buffer, uploading it on first use, or 0 if there are no samples or the upload
// fails. Failures are not entered in buffers_, so callers must handle 0 each time.
uint32_t OpenAlAudio::Buffer(const AudioClip& clip) {
  auto it = buffers_.find(&clip);
  if (it != buffers_.end()) return it->second;
  // OpenAL keeps its own copy: the clip's goes when this returns.
  std::vector<int16_t> pcm = clip.TakePcm16();
  if (pcm.empty()) return 0;
  ALuint b = 0;
  alGenBuffers(1, &b);
  alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               clip.SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    if (b) alDeleteBuffers(1, &b);
    return 0;
  }
  buffers_[&clip] = b;
  return b;
}

// A clip that has a buffer never waits, whatever its own state; another waits only while it is
// queued and its 16-bit copy is not ready.
bool OpenAlAudio::MustWait(const AudioClip& clip) const {
  return !buffers_.contains(&clip) && clip.Queued() && !clip.Pcm16Ready();
}

void OpenAlAudio::Preload(const AudioClip& clip) {
  if (MustWait(clip)) {
    if (std::find(preloads_.begin(), preloads_.end(), &clip) == preloads_.end()) preloads_.push_back(&clip);
    return;
  }
  MakeCurrent();
  Buffer(clip);
}

// Counts requests, not distinct clips: one clip that is preloaded and also waiting in two voices
// counts as 3.
int OpenAlAudio::WaitingClips() const {
  int n = static_cast<int>(preloads_.size());
  for (auto& [id, voice] : voices_) n += (voice.waiting ? 1 : 0) + static_cast<int>(voice.waitingShots.size());
  return n;
}

// Takes a free source first and creates one only when none is free, so the pool grows to the
// largest number in use at once. Returns 0 when the pool is exhausted.
uint32_t OpenAlAudio::Borrow() {
  if (!freeSources_.empty()) {
    ALuint s = freeSources_.back();
    freeSources_.pop_back();
    return s;
  }
  if (poolFull_ || static_cast<int>(allSources_.size()) >= kMaxSources) return 0;
  // Clears any older error, so that the check below sees only the result of alGenSources.
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR || s == 0) {
    poolFull_ = true;  // the device has no more voices; live with the ones we have
    return 0;
  }
  allSources_.push_back(s);
  return s;
}

void OpenAlAudio::Return(uint32_t source) {
  if (!source) return;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  // Without this, resuming from SetAllPaused could start a source that has since been given back
  // or lent to another voice.
  std::erase(pausedByUs_, source);
  freeSources_.push_back(source);
}

void OpenAlAudio::ApplyTo(uint32_t s, const VoiceSettings& v, bool withLoop) const {
  alSourcei(s, AL_LOOPING, withLoop && v.loop ? AL_TRUE : AL_FALSE);
  alSourcef(s, AL_PITCH, EffectivePitch(v.pitch));
  alSourcef(s, AL_GAIN, ClampGain(v.gain));
  if (v.spatial) {
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(s, AL_POSITION, v.position.x, v.position.y, -v.position.z);
    // Under the clamped inverse model the gain is full up to the reference distance and stops
    // falling at the maximum. With 2 and 10, a source 4 away gets 2 / 4 = 0.5, and one 20 away
    // gets 2 / 10 = 0.2. The floor keeps the reference above zero, where there would be no
    // attenuation to compute.
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, v.minDistance));
    alSourcef(s, AL_MAX_DISTANCE, std::max(v.minDistance, v.maxDistance));
    alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    // Fixed at the listener with no rolloff, so neither the listener's movement nor distance
    // changes the sound.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

bool OpenAlAudio::SourcePlaying(uint32_t s) const {
  if (!s) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return true;
  // Sources we paused for the background still count as playing, as on a paused device.
  return state == AL_PAUSED && allPaused_ && std::find(pausedByUs_.begin(), pausedByUs_.end(), s) != pausedByUs_.end();
}

VoiceId OpenAlAudio::CreateVoice() {
  VoiceId id = next_++;
  voices_[id] = Voice{};
  return id;
}

void OpenAlAudio::DestroyVoice(VoiceId v) {
  Stop(v);
  voices_.erase(v);
}

void OpenAlAudio::Play(VoiceId v, const AudioClip& clip, const VoiceSettings& s) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  MakeCurrent();
  Voice& voice = it->second;
  voice.settings = s;
  voice.paused = false;
  voice.waiting = nullptr;
  if (MustWait(clip)) {
    // The old main sound stops now instead of playing on until the new clip is ready. One-shots of
    // the voice are not touched.
    Return(voice.source);
    voice.source = 0;
    voice.waiting = &clip;
    voice.waitingOffset = 0;
    clip.Want();
    return;
  }
  StartMain(voice, Buffer(clip));
}

// Starts the main slot with voice.settings, reusing the voice's source if it has one. With no
// buffer the source goes back to the pool; with no source to borrow the sound is dropped.
void OpenAlAudio::StartMain(Voice& voice, uint32_t buffer) {
  if (!buffer) {
    Return(voice.source);
    voice.source = 0;
    return;
  }
  if (!voice.source) voice.source = Borrow();
  if (!voice.source) return;
  // A playing source refuses a new buffer: stop and detach first.
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, 0);
  alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
  ApplyTo(voice.source, voice.settings, true);
  alSourcePlay(voice.source);
}

void OpenAlAudio::PlayOneShot(VoiceId v, const AudioClip& clip, const VoiceSettings& s) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  MakeCurrent();
  if (MustWait(clip)) {
    it->second.waitingShots.push_back(Shot{&clip, s});
    clip.Want();
    return;
  }
  StartShot(it->second, Buffer(clip), s);
}

void OpenAlAudio::StartShot(Voice& voice, uint32_t buffer, const VoiceSettings& s) {
  if (!buffer) return;
  ALuint src = Borrow();
  if (!src) return;
  alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
  // Looping is off whatever the settings say: a looping shot would never finish, and Update would
  // never get its source back.
  ApplyTo(src, s, false);
  alSourcePlay(src);
  voice.shots.push_back(src);
}

// Starts whatever no longer has to wait. Erasing from a list moves the next entry into slot i, so
// the index advances only past entries that stay.
void OpenAlAudio::StartWaiting() {
  for (size_t i = 0; i < preloads_.size();) {
    if (MustWait(*preloads_[i])) {
      ++i;
      continue;
    }
    Buffer(*preloads_[i]);
    preloads_.erase(preloads_.begin() + static_cast<long>(i));
  }
  for (auto& [id, voice] : voices_) {
    // A paused voice starts when it is unpaused.
    if (voice.waiting && !voice.paused && !MustWait(*voice.waiting)) {
      const AudioClip* clip = voice.waiting;
      voice.waiting = nullptr;
      // Uses the voice's current settings, so an Apply made during the wait takes effect. Waiting
      // shots keep the settings they were queued with.
      StartMain(voice, Buffer(*clip));
      if (voice.source && voice.waitingOffset > 0) {
        alSourcef(voice.source, AL_SEC_OFFSET, voice.waitingOffset);
        // Drops the error from an offset past the clip's end; the clip then plays from the start.
        alGetError();
      }
    }
    if (voice.paused) continue;
    for (size_t i = 0; i < voice.waitingShots.size();) {
      if (MustWait(*voice.waitingShots[i].clip)) {
        ++i;
        continue;
      }
      Shot shot = voice.waitingShots[i];
      voice.waitingShots.erase(voice.waitingShots.begin() + static_cast<long>(i));
      StartShot(voice, Buffer(*shot.clip), shot.settings);
    }
  }
}

void OpenAlAudio::Stop(VoiceId v) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  MakeCurrent();
  Voice& voice = it->second;
  Return(voice.source);
  voice.source = 0;
  for (ALuint s : voice.shots) Return(s);
  voice.shots.clear();
  voice.waiting = nullptr;
  voice.waitingShots.clear();
  voice.paused = false;
}

// Changes only sources in the matching state. Calling alSourcePlay on a stopped source would
// replay a finished sound from its beginning.
void OpenAlAudio::SetPaused(VoiceId v, bool paused) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  MakeCurrent();
  Voice& voice = it->second;
  auto one = [&](ALuint s) {
    if (!s) return;
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(s);
    if (!paused && state == AL_PAUSED) alSourcePlay(s);
  };
  one(voice.source);
  for (ALuint s : voice.shots) one(s);
  // With nothing playing or waiting the flag stays false, so an idle voice does not hold back
  // clips that are queued later.
  voice.paused = paused && (voice.source || !voice.shots.empty() || voice.waiting || !voice.waitingShots.empty());
}

void OpenAlAudio::Apply(VoiceId v, const VoiceSettings& s) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  // Stored even without a source, because a waiting main clip reads it when it starts. Running
  // one-shots keep their own settings.
  it->second.settings = s;
  if (!it->second.source) return;
  MakeCurrent();
  ApplyTo(it->second.source, s, true);
}

bool OpenAlAudio::IsPlaying(VoiceId v) const {
  auto it = voices_.find(v);
  if (it == voices_.end()) return false;
  // Waiting for its clip counts as playing, as it would on a device that had it already.
  if ((it->second.waiting || !it->second.waitingShots.empty()) && !it->second.paused) return true;
  MakeCurrent();
  if (SourcePlaying(it->second.source)) return true;
  for (ALuint s : it->second.shots)
    if (SourcePlaying(s)) return true;
  return false;
}

// Gives 0 while the main clip still waits, since the voice has no source then, and 0 again once it
// has stopped.
float OpenAlAudio::Time(VoiceId v) const {
  auto it = voices_.find(v);
  if (it == voices_.end() || !it->second.source) return 0;
  MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING && state != AL_PAUSED) return 0;
  ALfloat t = 0;
  alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
  return t;
}

void OpenAlAudio::SetTime(VoiceId v, float seconds) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  // There is no source to seek yet, so the offset is kept for StartWaiting.
  if (it->second.waiting) it->second.waitingOffset = std::max(0.0f, seconds);
  if (!it->second.source) return;
  MakeCurrent();
  alSourcef(it->second.source, AL_SEC_OFFSET, std::max(0.0f, seconds));
  alGetError();  // an offset past the end is refused; the source plays on
}

void OpenAlAudio::SetListener(float gain, const Vec3& p, const Quat& rotation) {
  MakeCurrent();
  alListenerf(AL_GAIN, ClampGain(gain));
  // Position, forward and up are all mirrored in z. With no rotation, forward (0, 0, 1) becomes
  // (0, 0, -1), the way an OpenAL listener faces by default.
  alListener3f(AL_POSITION, p.x, p.y, -p.z);
  Vec3 f = rotation * Vec3::Forward();
  Vec3 u = rotation * Vec3::Up();
  ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudio::SetAllPaused(bool paused) {
  // A repeated pause or resume does nothing, so pausedByUs_ is filled once per pause.
  if (paused == allPaused_) return;
  MakeCurrent();
  allPaused_ = paused;
  if (devicePause_) {
    auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(Dev(device_), "alcDevicePauseSOFT"));
    auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(Dev(device_), "alcDeviceResumeSOFT"));
    if (pause && resume) {
      (paused ? pause : resume)(Dev(device_));
      return;
    }
  }
  // The fallback records only sources that were playing, so voices paused through SetPaused stay
  // paused after the resume.
  if (paused) {
    for (ALuint s : allSources_) {
      ALint state = AL_STOPPED;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) {
        alSourcePause(s);
        pausedByUs_.push_back(s);
      }
    }
  } else {
    for (ALuint s : pausedByUs_) alSourcePlay(s);
    pausedByUs_.clear();
  }
}

void OpenAlAudio::Update(float) {
  // While all is paused, waiting clips do not start and no source is returned.
  if (allPaused_) return;
  MakeCurrent();
  StartWaiting();
  auto finished = [](ALuint s) {
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
  };
  for (auto& [id, voice] : voices_) {
    // The source is given back as soon as it stops, so a later Play borrows again and may get a
    // different one.
    if (voice.source && !voice.paused && finished(voice.source)) {
      Return(voice.source);
      voice.source = 0;
    }
    for (size_t i = 0; i < voice.shots.size();) {
      if (finished(voice.shots[i])) {
        Return(voice.shots[i]);
        voice.shots.erase(voice.shots.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }
}

// Adds clips that are still waiting on unpaused voices to the sources that play, including those
// SetAllPaused stopped.
int OpenAlAudio::SoundingCount() const {
  MakeCurrent();
  int n = 0;
  for (auto& [id, voice] : voices_)
    if (!voice.paused) n += (voice.waiting ? 1 : 0) + static_cast<int>(voice.waitingShots.size());
  for (ALuint s : allSources_) n += SourcePlaying(s) ? 1 : 0;
  return n;
}

// A loopback device advances only as it renders: at 44100 Hz, one second takes 44100 frames and
// fills 88200 floats. On another device `out` is left untouched.
void OpenAlAudio::RenderStereo(float* out, int frames) {
  if (!loopback_ || frames <= 0) return;
  MakeCurrent();
  Loopback().render(Dev(device_), out, frames);
}

}  // namespace nl
